/*
 * Checks the loaded Zarn library through googletest, using the fixture that declares BloodFlow and
 * loads the package. The first tests look up exported symbols by name: the package name, each
 * class's autoclass pointer, the natives, and every class's constructors, destructors, assignment,
 * allocation operators and vtable under their mangled names. Later tests walk the class objects in
 * kZarnClasses order, compare each with its row, and build and destroy one object per class. The
 * last tests check that native 604 is bound and that Unload followed by Load removes the classes
 * and the native and then restores them.
 */
#include <cstring>
#include <string>
#include <vector>

#include "core/native_class.h"
#include "host/script_call.h"
#include "host/std_copies.h"
#include "zarn_case_data.h"
#include "zarn_fixture.h"

namespace {

using engine_host::MemberSymbol;
using engine_host::NativeClassRow;

using ZarnPackageTest = ZarnTest;

TEST_F(ZarnPackageTest, ExportsItsBindingByName) {
  ASSERT_NE(Symbol("GPackage"), nullptr);
  EXPECT_STREQ(static_cast<const char*>(Symbol("GPackage")), "ZARN");
  for (const NativeClassRow& row : kZarnClasses) {
    // The symbol name is "autoclass" followed by the native name, as in "autoclassAMapInfo". It
    // holds a UClass*, which must be the very class the host finds under the script name.
    auto* autoclass = static_cast<UClass**>(Symbol(*(FString("autoclass") + row.native_name)));
    ASSERT_NE(autoclass, nullptr) << row.native_name;
    EXPECT_EQ(*autoclass, host_.FindClass(row.script_name)) << row.native_name;
  }
  for (const engine_host::NativeRow& row : kZarnNatives) {
    EXPECT_NE(Symbol(row.export_name), nullptr) << row.export_name;
  }
  EXPECT_NE(Symbol("ZARNInitNativePackage"), nullptr);
#ifdef _WIN32
  EXPECT_NE(Symbol("DllMain"), nullptr);
#endif
}

// Everything a package deriving from one of these classes links against.
TEST_F(ZarnPackageTest, ExportsEachClassWhole) {
  // The mangled parameter of operator new depends on which integer type size_t is on this
  // platform, so its code comes from the host rather than being written in.
  const std::string size_t_code = engine_host::SizeTypeCode();
  const std::vector<std::string> members = {
      "C1Ev",  // default constructor
      "C2Ev",
      "C1ERKS_",  // copy constructor
      "C2ERKS_",
      "D0Ev",  // destructors
      "D1Ev",
      "D2Ev",
      "aSERKS_",  // operator=
      "nwE" + size_t_code + "P7UObject5FNamej",
      "nwE" + size_t_code + "P9EInternal",
      "19InternalConstructorEPv",
      "11StaticClassEv",
      "12MyStaticSizeEv",
      "18PrivateStaticClassE",
  };
  for (const NativeClassRow& row : kZarnClasses) {
    const std::string name = row.native_name;
    for (const std::string& member : members) {
      EXPECT_NE(Symbol(*MemberSymbol(name.c_str(), member.c_str())), nullptr)
          << name << " " << member;
    }
    // "_ZTV", the name's length and the name make the Itanium mangled vtable symbol: for AMapInfo
    // this is "_ZTV8AMapInfo".
    EXPECT_NE(Symbol(("_ZTV" + std::to_string(name.size()) + name).c_str()), nullptr) << name;
  }
  // Beyond the members every class shares, BloodFlow exports its native's exec function and
  // MapInfo exports its PostBeginPlay override.
  EXPECT_NE(Symbol(*MemberSymbol("ABloodFlow", "17execGrowBloodFlowER6FFramePv")), nullptr);
  EXPECT_NE(Symbol(*MemberSymbol("AMapInfo", "13PostBeginPlayEv")), nullptr);
}

TEST_F(ZarnPackageTest, BuildsItsClassObjectsInOrder) {
  const std::vector<UClass*> classes = engine_host::ToVector(host_.Classes("ZARN"));
  // ASSERT rather than EXPECT, so that the loop below never indexes kZarnClasses past its end.
  ASSERT_EQ(classes.size(), std::size(kZarnClasses));
  for (size_t i = 0; i < classes.size(); i++) {
    const NativeClassRow& row = kZarnClasses[i];
    SCOPED_TRACE(row.native_name);
    UClass* the_class = classes[i];
    EXPECT_STREQ(the_class->GetScriptName(), row.script_name);
    EXPECT_EQ(the_class->GetSuperClass(), host_.FindClass(row.super_script_name));
    EXPECT_EQ(the_class->GetWithinClass(), UObject::StaticClass());
    EXPECT_EQ(the_class->GetPropertiesSize(), row.size);
    EXPECT_EQ(the_class->GetClassFlags(), row.class_flags);
    EXPECT_EQ(the_class->GetGuid(), FGuid(0, 0, 0, 0));
    EXPECT_STREQ(the_class->GetPackageName(), "ZARN");
    EXPECT_STREQ(the_class->GetConfigName(), UObject::StaticConfigName());
    EXPECT_EQ(the_class->GetFlags(), kNativeClassObjectFlags);
    // The class must build objects through the InternalConstructor that its native class exports.
    EXPECT_EQ(reinterpret_cast<void*>(the_class->ClassConstructor),
              Symbol(*MemberSymbol(row.native_name, "19InternalConstructorEPv")));
    EXPECT_TRUE(the_class->ClassStaticConstructor == &UObject::StaticConstructor);

    // A live object confirms, at run time, the size and ancestry recorded in the class object.
    UObject* object = host_.Create(the_class);
    EXPECT_EQ(object->MyStaticSize(), row.size);
    EXPECT_TRUE(object->IsA(host_.FindClass(row.super_script_name)));
    host_.Destroy(object);
  }
}

TEST_F(ZarnPackageTest, InternalConstructorOfNullDoesNothing) {
  const int32_t objects = UObject::GetObjectCount();
  // Each class constructor is called with null, and the global object count must come out
  // unchanged.
  for (UClass* the_class : host_.Classes("ZARN")) the_class->ClassConstructor(nullptr);
  EXPECT_EQ(UObject::GetObjectCount(), objects);
}

TEST_F(ZarnPackageTest, RegistersGrowBloodFlowAsNative604) {
  // The exported symbol holds a Native function pointer, and slot 604 of GNatives must hold the
  // same pointer, matching the index in kZarnNatives.
  const Native exported = *static_cast<Native*>(Symbol("intABloodFlowexecGrowBloodFlow"));
  EXPECT_TRUE(GNatives[604] == exported);
}

TEST_F(ZarnPackageTest, UnloadTakesTheClassesAndTheNativeAway) {
  // After Unload, both ends of kZarnClasses must be unknown and slot 604 must be cleared.
  ASSERT_TRUE(host_.Unload("ZARN").ok());
  EXPECT_EQ(host_.FindClass("BloodFlow"), nullptr);
  EXPECT_EQ(host_.FindClass("ZARNPawn"), nullptr);
  EXPECT_TRUE(GNatives[604] == nullptr);

  // Loading again builds everything afresh.
  ASSERT_TRUE(host_.Load(ZARN_LIBRARY_PATH, {"Core", "Engine"}).ok());
  // Reloading must yield as many class objects as kZarnClasses lists.
  EXPECT_EQ(host_.Classes("ZARN").Num(), static_cast<int32_t>(std::size(kZarnClasses)));
  EXPECT_TRUE(GNatives[604] != nullptr);
}

}  // namespace
