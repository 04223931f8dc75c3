/*
 * Tests PackageHost against a small test package library. They cover loading and binding through
 * exports and numbered natives, and creating, copying and calling objects. They also check how an
 * exception leaving a native is traced and that script-only subclasses come and go with their
 * base. Failed or repeated loads must leave nothing half loaded. Each test gets a fresh host.
 */
#include "host/package_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "host/log_recorder.h"
#include "host/script_call.h"
#include "host/std_copies.h"
#include "host/testdata/tiny_package.h"

namespace engine_host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

class PackageHostTest : public ::testing::Test {
 protected:
  void DeclareTinyActor() {
    // Declares TinyActor with a numbered native, a named native and a Taken event. The event
    // records its count and the object that sent it.
    ASSERT_TRUE(host.Declare(ScriptClass("TinyActor", "Actor")
                                 .Native("AddToCounter", kAddToCounterNative)
                                 .Native("TakeText")
                                 .Event("Taken",
                                        [this](UObject* self, void* parms, void*) {
                                          taken.push_back(
                                              static_cast<TinyTakenParms*>(parms)->Count);
                                          taken_by = self;
                                        }))
                    .ok());
  }
  // The class is looked up anew each time, so this still works after a reload.
  ATinyActor* NewActor(const char* name) {
    return static_cast<ATinyActor*>(
        host.Create(host.FindClass("TinyActor"), FName(name, FNAME_Add)));
  }

  PackageHost host;
  std::vector<int32_t> taken;
  UObject* taken_by = nullptr;
};

TEST_F(PackageHostTest, LoadsBindsCreatesCallsCopiesAndUnloads) {
  DeclareTinyActor();
  // Counted before loading so the end of the test can check that unloading leaves no extra object.
  const int32_t objects_before = UObject::GetObjectCount();
  // The engine libraries are opened beside the package library.
  ASSERT_TRUE(host.Load(TINYPKG_LIBRARY_PATH, {"Core", "Engine"}).ok());
  ASSERT_TRUE(host.IsLoaded("TinyPkg"));

  // Bound through the exports.
  UClass* klass = host.FindClass("TinyActor");
  ASSERT_NE(klass, nullptr);
  // The package's autoclass export holds the very class object the host found by name.
  EXPECT_EQ(*static_cast<UClass**>(host.Symbol("TinyPkg", "autoclassATinyActor")), klass);
  EXPECT_THAT(ToVector(host.Classes("TinyPkg")), ElementsAre(klass));
  EXPECT_TRUE(klass->IsChildOf(AActor::StaticClass()));
  EXPECT_STREQ(klass->GetPackageName(), "TinyPkg");
  // The registered size matches the C++ type, so an allocation has room for every native field.
  EXPECT_EQ(klass->GetPropertiesSize(), static_cast<int32_t>(sizeof(ATinyActor)));
  EXPECT_EQ(klass->GetClassFlags(), 0u);
  EXPECT_EQ(klass->GetWithinClass(), UObject::StaticClass());
  EXPECT_EQ(klass->GetGuid(), FGuid(0, 0, 0, 0));
  EXPECT_STREQ(klass->GetConfigName(), UObject::StaticConfigName());
  EXPECT_EQ(klass->GetFlags(), 0x04084004u);
  // The init hook stored the name Taken in an exported FName.
  EXPECT_EQ(*static_cast<FName*>(host.Symbol("TinyPkg", "TINYPKG_Taken")),
            FName("Taken", FNAME_Find))
      << "the package hook ran";

  // Created through StaticAllocateObject and InternalConstructor.
  ATinyActor* actor = NewActor("Tiny1");
  EXPECT_EQ(actor->Counter, 0);
  EXPECT_STREQ(*actor->Text, "");
  EXPECT_EQ(actor->MyStaticSize(), klass->GetPropertiesSize());

  // The numbered native by number and by name, the named one by name.
  int32_t counter = 0;
  // counter receives the native's result: the running total, 0 + 5 = 5, then 5 + 2 = 7.
  ScriptCall add;
  add.Int(5);
  add.CallNative(actor, kAddToCounterNative, &counter);
  EXPECT_EQ(counter, 5);
  ScriptCall add_by_name;
  // A line marker after the arguments must not count as an argument the native failed to read.
  add_by_name.Int(2).LineMarker(12);
  add_by_name.Call(actor, "AddToCounter", &counter);
  EXPECT_EQ(counter, 7);
  ScriptCall take;
  // text refers to the call's local storage, which the native changes in place: "abc" becomes
  // "taken:abc".
  FString& text = take.LocalString("abc");
  take.Call(actor, "TakeText");
  EXPECT_STREQ(*text, "taken:abc");
  EXPECT_THAT(taken, ElementsAre(1)) << "the event reached the script";
  EXPECT_EQ(taken_by, actor);

  // Copied by the package's own copy constructor and assignment.
  using CopyFunction = ATinyActor* (*)(ATinyActor*, UObject*, FName);
  auto copy_actor = reinterpret_cast<CopyFunction>(host.Symbol("TinyPkg", "TinyCopy"));
  ASSERT_NE(copy_actor, nullptr);
  ATinyActor* copy = copy_actor(actor, nullptr, FName("Tiny2", FNAME_Add));
  EXPECT_STREQ(copy->GetName(), "Tiny2") << "a copy keeps its own identity";
  EXPECT_EQ(copy->Counter, 7);
  ASSERT_EQ(copy->History.Num(), 1);
  // Changing the copy's history leaves the original's, so the copy holds its own array.
  copy->History[0] = "changed";
  EXPECT_STREQ(*actor->History[0], "abc");

  {
    // Records the destructor log lines written while unloading.
    LogRecorder log;
    ASSERT_TRUE(host.Unload("TinyPkg").ok());
    EXPECT_THAT(ToStrings(log.lines), UnorderedElementsAre("~ATinyActor Tiny2: class registered 1",
                                                           "~ATinyActor Tiny1: class registered 1"))
        << "objects go before their class";
  }
  EXPECT_FALSE(host.IsLoaded("TinyPkg"));
  EXPECT_EQ(host.FindClass("TinyActor"), nullptr);
  EXPECT_EQ(GNatives[kAddToCounterNative], nullptr);
  EXPECT_EQ(UObject::GetObjectCount(), objects_before);
}

TEST_F(PackageHostTest, APropertyOutArgumentTellsTheObject) {
  ASSERT_TRUE(host.Load(TINYPKG_LIBRARY_PATH, {"Core", "Engine"}).ok());
  // The offset of Text within the object, handed to the property declaration below.
  ATinyActor* probe = NewActor("TinyLayout");  // only to measure the field's offset
  const auto offset = static_cast<int32_t>(reinterpret_cast<uint8_t*>(&probe->Text) -
                                           reinterpret_cast<uint8_t*>(probe));
  ASSERT_TRUE(host.Declare(ScriptClass("TinyActor", "Actor")
                               .Native("TakeText")
                               .Event("Taken", [](UObject*, void*, void*) {}))
                  .ok());
  // A second declaration of the same class adds a property next to what the first bound.
  ASSERT_TRUE(
      host.Declare(ScriptClass("TinyActor", "Actor").Property("Text", EScriptType::String, offset))
          .ok())
      << "a second declaration adds to the class";
  EXPECT_FALSE(host.Declare(ScriptClass("TinyActor", "Actor").Native("TakeText")).ok())
      << "a function cannot be declared twice";
  ATinyActor* actor = NewActor("TinyMember");
  actor->Text = "member";
  ScriptCall take;
  // The property is passed as an instance variable, so the native writes straight into
  // actor->Text.
  take.Member(actor->GetClass()->FindProperty(FName("Text", FNAME_Find)));
  take.Call(actor, "TakeText");
  EXPECT_STREQ(*actor->Text, "taken:member");
  // The native's write through the member argument is counted once on the object.
  EXPECT_EQ(actor->NetDirtyCount, 1);
}

TEST_F(PackageHostTest, GuardNamesTheNativeThatAForeignExceptionLeft) {
  DeclareTinyActor();
  ASSERT_TRUE(host.Load(TINYPKG_LIBRARY_PATH, {"Core", "Engine"}).ok());
  ATinyActor* actor = NewActor("TinyGuard");
  // Clears the unwind history so it holds only what this call leaves.
  appClearUnwind();
  ScriptCall add;
  add.Int(-1);
  // Adding -1 makes the package's native throw a standard exception, which passes through the
  // host.
  EXPECT_THROW(add.CallNative(actor, kAddToCounterNative, nullptr), std::out_of_range);
  EXPECT_STREQ(appUnwindHistory(), "ATinyActor::execAddToCounter");
}

TEST_F(PackageHostTest, AScriptClassOnTopOfAPackageClassComesAndGoesWithIt) {
  DeclareTinyActor();
  std::string ran;
  // Declared before the package loads, so it stays pending until TinyActor exists.
  ASSERT_TRUE(host.Declare(ScriptClass("TinyScripted", "TinyActor")
                               .ScriptOnly()
                               .Function("Greet", [&ran](UObject* self, void*,
                                                         void*) { ran = self->GetName(); }))
                  .ok());
  EXPECT_EQ(host.FindClass("TinyScripted"), nullptr) << "its super class is not loaded yet";
  // Two rounds show that an unload removes the script class and a reload makes it again.
  for (int round = 0; round < 2; round++) {
    ASSERT_TRUE(host.Load(TINYPKG_LIBRARY_PATH, {"Core", "Engine"}).ok());
    UClass* scripted = host.FindClass("TinyScripted");
    ASSERT_NE(scripted, nullptr);
    auto* object = static_cast<ATinyActor*>(host.Create(scripted, FName("Scripted1", FNAME_Add)));
    EXPECT_TRUE(object->IsA(host.FindClass("TinyActor")));
    object->ProcessEvent(object->FindFunctionChecked(FName("Greet", FNAME_Find)), nullptr);
    EXPECT_EQ(ran, "Scripted1");
    int32_t counter = 0;
    ScriptCall add;
    add.Int(3);
    add.Call(object, "AddToCounter", &counter);
    // The script class inherits the native bound on its super class.
    EXPECT_EQ(counter, 3) << "the native of the super class";
    ASSERT_TRUE(host.Unload("TinyPkg").ok());
    EXPECT_EQ(host.FindClass("TinyScripted"), nullptr);
  }
}

TEST_F(PackageHostTest, AFailedLoadSaysWhyAndLeavesNothingLoaded) {
  // A named native the package does not export makes the load fail while binding.
  ASSERT_TRUE(host.Declare(ScriptClass("TinyActor", "Actor").Native("NoSuchNative")).ok());
  const int32_t objects_before = UObject::GetObjectCount();
  Status status = host.Load(TINYPKG_LIBRARY_PATH, {"Core", "Engine"});
  EXPECT_FALSE(status.ok());
  EXPECT_THAT(status.message(), HasSubstr("intATinyActorexecNoSuchNative"));
  EXPECT_FALSE(host.IsLoaded("TinyPkg"));
  EXPECT_EQ(host.FindClass("TinyActor"), nullptr);
  // The numbered native the package library filled is cleared again by the failed load.
  EXPECT_EQ(GNatives[kAddToCounterNative], nullptr);
  EXPECT_EQ(UObject::GetObjectCount(), objects_before);

  // A package library that does not exist fails before anything is registered.
  status = host.Load(TINYPKG_LIBRARY_PATH ".missing", {"Core"});
  EXPECT_FALSE(status.ok());
  EXPECT_THAT(status.message(), HasSubstr(".missing"));
  status = host.Load(TINYPKG_LIBRARY_PATH, {"NoSuchEngineLibrary"});
  EXPECT_FALSE(status.ok());
  EXPECT_THAT(status.message(), HasSubstr("NoSuchEngineLibrary"));
  EXPECT_FALSE(host.Unload("TinyPkg").ok());
}

// A second load of the same package is refused, and the first must stay usable.
TEST_F(PackageHostTest, LoadingTheSamePackageTwiceIsRefused) {
  DeclareTinyActor();
  ASSERT_TRUE(host.Load(TINYPKG_LIBRARY_PATH, {"Core", "Engine"}).ok());
  Status status = host.Load(TINYPKG_LIBRARY_PATH, {"Core", "Engine"});
  EXPECT_FALSE(status.ok());
  EXPECT_TRUE(host.IsLoaded("TinyPkg")) << "the first load stays";
  EXPECT_NE(host.FindClass("TinyActor"), nullptr);
}

}  // namespace
}  // namespace engine_host
