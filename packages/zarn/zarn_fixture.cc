/*
 * Prepares each Zarn test: BloodFlow is declared with native 604, the built library is loaded with
 * Core and Engine, and a level is created. Members fails the test when a class's exported copy
 * members are not found.
 */
#include "zarn_fixture.h"

#include "host/script_class.h"

void ZarnTest::SetUp() {
  ASSERT_TRUE(
      host_.Declare(engine_host::ScriptClass("BloodFlow", "Projector").Native("GrowBloodFlow", 604))
          .ok());
  const engine_host::Status loaded = host_.Load(ZARN_LIBRARY_PATH, {"Core", "Engine"});
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  level_ = static_cast<ULevel*>(host_.Create(ULevel::StaticClass()));
}

engine_host::ExportedMembers ZarnTest::Members(const char* class_name) const {
  engine_host::ExportedMembers members(host_, "ZARN", class_name);
  EXPECT_TRUE(members.found()) << class_name;
  return members;
}
