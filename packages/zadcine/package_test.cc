// What the engine finds in the built library: class objects, natives, event
// names and the native-class frame of each class (construction, copying,
// assignment, destruction).
#include <cstring>
#include <string>

#include "host/exported_members.h"
#include "host/library.h"
#include "zadcine_case_data.h"
#include "zadcine_fixture.h"

namespace {

using RegistrationTest = ZADCineTest;

using engine_host::ExportedMembers;
using engine_host::MemberSymbol;
using engine_host::NativeClassRow;
using engine_host::NativeRow;
using ConstructFn = void (*)(void* memory);
using HookFn = void (*)();

#ifdef _WIN32
// Only Windows builds are expected to export a DllMain; the class test checks the symbol's
// presence against this value on either platform.
constexpr bool kHasDllMain = true;
#else
constexpr bool kHasDllMain = false;
#endif

// Walks the host's class list for the package side by side with kZADCineClasses, so both the count
// and the order must match the table.
TEST_F(RegistrationTest, ClassObjectsAreBuiltInLoadOrder) {
  const TArray<UClass*> classes = host_.Classes("ZADCine");
  // An assertion rather than an expectation, because the loop below indexes the table by the
  // host's count.
  ASSERT_EQ(classes.Num(), static_cast<int32_t>(std::size(kZADCineClasses)));
  for (int32_t i = 0; i < classes.Num(); i++) {
    const NativeClassRow& c = kZADCineClasses[i];
    UClass* cls = classes[i];
    EXPECT_STREQ(cls->GetScriptName(), c.script_name);
    // The exported autoclass symbol holds a pointer to the class object; it must point to the very
    // class the host built.
    EXPECT_EQ(*static_cast<UClass**>(Export(*(FString("autoclass") + c.native_name))), cls)
        << c.script_name;
    EXPECT_EQ(cls->GetSuperClass(), host_.FindClass(c.super_script_name)) << c.script_name;
    EXPECT_EQ(cls->GetWithinClass(), UObject::StaticClass()) << c.script_name;
    EXPECT_EQ(cls->GetClassFlags(), c.class_flags) << c.script_name;
    EXPECT_EQ(cls->GetGuid(), FGuid(0, 0, 0, 0)) << c.script_name;
    EXPECT_STREQ(cls->GetPackageName(), "ZADCine") << c.script_name;
    EXPECT_STREQ(cls->GetConfigName(), UObject::StaticConfigName()) << c.script_name;
    // Only requires every bit of kNativeClassObjectFlags to be set; the class object may carry
    // further flags.
    EXPECT_EQ(cls->GetFlags() & kNativeClassObjectFlags, kNativeClassObjectFlags) << c.script_name;
    EXPECT_EQ(cls->GetPropertiesSize(), c.size) << c.script_name;
    // A created object must report the same size as the class's property size, so the native
    // layout and the script size agree at run time as well.
    UObject* object = host_.Create(cls);
    EXPECT_EQ(object->MyStaticSize(), c.size) << c.script_name;
    host_.Destroy(object);
  }
  EXPECT_STREQ(static_cast<const char*>(Export("GPackage")), "ZADCine");
  EXPECT_EQ(Export("DllMain") != nullptr, kHasDllMain);
}

// For each native in the table the library exports a Native pointer by name; the script class's
// own function of that name must use that pointer and carry the table's native index.
TEST_F(RegistrationTest, NativesAreExportedAndBoundByName) {
  for (const NativeRow& c : kZADCineNatives) {
    const auto* exported = static_cast<const Native*>(Export(c.export_name));
    ASSERT_NE(exported, nullptr) << c.export_name;
    EXPECT_NE(*exported, nullptr) << c.export_name;
    UFunction* function =
        host_.FindClass(c.script_class)->FindOwnFunction(FName(c.function, FNAME_Find));
    ASSERT_NE(function, nullptr) << c.function;
    EXPECT_EQ(function->Func, *exported) << c.function;
    EXPECT_EQ(function->iNative, c.native_index) << c.function;
  }
}

TEST_F(RegistrationTest, InitHookCreatesTheEventNamesOnce) {
  auto names = [&] {
    std::vector<FName> found;
    for (const EventNameRow& row : kZADCineEvents) {
      found.push_back(*static_cast<FName*>(Export(row.name_global)));
    }
    return found;
  };
  // The host has run the hook while loading.
  const std::vector<FName> first = names();
  for (std::size_t i = 0; i < first.size(); i++) {
    EXPECT_NE(first[i], FName(NAME_None)) << kZADCineEvents[i].event;
    EXPECT_STREQ(*first[i], kZADCineEvents[i].event);
  }
  // Running the hook a second time must leave every event name equal to the first run's value.
  reinterpret_cast<HookFn>(Export("ZADCineInitNativePackage"))();
  EXPECT_EQ(names(), first);
}

// Loaded by hand, as far as the platform's loader goes: no host calls the
// package hook.
TEST(ZADCineLoadTest, EventNamesAreNoneUntilTheHookRuns) {
  // Opened through the platform loader only, so the package hook has not run and every event-name
  // global must still be None.
  engine_host::Library library;
  const engine_host::Status opened = library.Open(ZADCINE_LIBRARY_PATH);
  ASSERT_TRUE(opened.ok()) << opened.message();
  auto name_of = [&](const EventNameRow& row) {
    return *static_cast<FName*>(library.Symbol(row.name_global));
  };
  for (const EventNameRow& row : kZADCineEvents) {
    EXPECT_EQ(name_of(row), FName(NAME_None)) << row.event;
  }
  auto hook = reinterpret_cast<HookFn>(library.Symbol("ZADCineInitNativePackage"));
  ASSERT_NE(hook, nullptr);
  // After one call each global holds its event's text; the second call must not change the first
  // name.
  hook();
  for (const EventNameRow& row : kZADCineEvents) EXPECT_STREQ(*name_of(row), row.event);
  const FName first = name_of(kZADCineEvents[0]);
  hook();
  EXPECT_EQ(name_of(kZADCineEvents[0]), first);
}

class FrameTest : public ZADCineTest {
 protected:
  // New memory for an object of `script_class`, prepared by the engine but
  // not constructed.
  ExportedMembers Members(const char* class_name) const {
    // Looks up the native-class frame members that the library exports for class_name; a missing
    // export shows as found() being false.
    ExportedMembers members(host_, "ZADCine", class_name);
    EXPECT_TRUE(members.found()) << class_name;
    return members;
  }
  void* Allocate(const char* script_class) {
    return UObject::StaticAllocateObject(host_.FindClass(script_class), nullptr, NAME_None, 0,
                                         nullptr, GError, nullptr, nullptr);
  }
};

// The internal constructor runs on memory the engine has already filled: it must leave plain
// values as they are and only build lists and names.
TEST_F(FrameTest, InternalConstructorBuildsOnlyWhatNeedsBuilding) {
  auto construct =
      reinterpret_cast<ConstructFn>(Export(*MemberSymbol("ACine2", "19InternalConstructorEPv")));
  ASSERT_NE(construct, nullptr);
  construct(nullptr);  // nothing to build, and no failure

  auto* pawn = static_cast<ACine2*>(Allocate("Cine2"));
  pawn->LastYaw = 1234;
  pawn->CineVector.Values[1] = 77;
  // 0xABCDE has bits beyond CineFlags' twelve own bits; the constructor must keep the whole word,
  // not mask it.
  pawn->CineFlags.Bits = 0xABCDE;
  construct(pawn);
  EXPECT_EQ(pawn->LastYaw, 1234);
  EXPECT_EQ(pawn->CineVector.Values[1], 77);
  EXPECT_EQ(pawn->CineFlags.Bits, 0xABCDEu);
  EXPECT_EQ(pawn->CineRecords.Num(), 0);
  EXPECT_EQ(pawn->CineName4, FName(NAME_None));
  EXPECT_EQ(pawn->MyStaticSize(), static_cast<int32_t>(sizeof(ACine2)));
  host_.Destroy(pawn);

  auto* controller = static_cast<ACineController2*>(Allocate("CineController2"));
  controller->MoveDirection = FVector(1.f, 2.f, 3.f);
  reinterpret_cast<ConstructFn>(
      Export(*MemberSymbol("ACineController2", "19InternalConstructorEPv")))(controller);
  EXPECT_EQ(controller->MoveDirection, FVector(1.f, 2.f, 3.f));
  host_.Destroy(controller);
}

// Puts one value in a representative field of each kind, from the first list to the last plain
// value; tag marks which object each text came from.
void FillCine2(ACine2* pawn, const char* tag) {
  pawn->CineRecords.AddItem({1, 2, 3, FString(tag) + " record"});
  pawn->CineRecords.AddItem({4, 5, 6, FString(tag) + " second"});
  pawn->CineName2 = FName(tag, FNAME_Add);
  pawn->CineList1.AddItem(11);
  pawn->CineTriples.AddItem({{7, 8, 9}});
  pawn->CineTextList2.AddItem(FString(tag) + " line");
  pawn->CineList5.AddItem(55);
  pawn->CineVector = {{1, 2, 3}};
  pawn->LastYaw = 300;
  pawn->CineValue24 = 24;
}

TEST_F(FrameTest, Cine2CopiesAreIndependent) {
  ACine2* source = NewPawn(FVector());
  FillCine2(source, "source");
  source->CineFlags.Bits = 0xFFFFF555;

  void* memory = Allocate("Cine2");
  // The fresh memory holds 0xA000, bits outside the pawn's twelve own flag bits 0xFFF.
  static_cast<ACine2*>(memory)->CineFlags.Bits = 0x0000A000;
  Members("ACine2").CopyConstruct(memory, *source);
  auto* copy = static_cast<ACine2*>(memory);

  // Worked: source 0xFFFFF555 masked with 0xFFF gives 0x555, the memory keeps 0xA000 outside the
  // mask, so the copy reads 0xA555.
  EXPECT_EQ(copy->CineFlags.Bits, 0x0000A555u) << "only the twelve own bits come along";
  ASSERT_EQ(copy->CineRecords.Num(), 2);
  EXPECT_EQ(copy->CineRecords(1).RecordValue2, 5);
  EXPECT_STREQ(*copy->CineRecords(0).RecordText, "source record");
  // Distinct buffers, and a copy unaffected when the source text changes, show the record texts
  // are deep copies.
  EXPECT_NE(copy->CineRecords(0).RecordText.GetData(), source->CineRecords(0).RecordText.GetData());
  source->CineRecords(0).RecordText = "changed";
  EXPECT_STREQ(*copy->CineRecords(0).RecordText, "source record");
  EXPECT_EQ(copy->CineName2, source->CineName2);
  EXPECT_EQ(copy->CineList1(0), 11);
  EXPECT_EQ(copy->CineTriples(0).Values[2], 9);
  EXPECT_STREQ(*copy->CineTextList2(0), "source line");
  EXPECT_EQ(copy->CineList5(0), 55);
  EXPECT_EQ(copy->CineVector.Values[2], 3);
  EXPECT_EQ(copy->LastYaw, 300);
  EXPECT_EQ(copy->CineValue24, 24);
  host_.Destroy(copy);
}

TEST_F(FrameTest, Cine2AssignmentReplacesListsAndLeavesSelfAlone) {
  const ExportedMembers members = Members("ACine2");
  ACine2* source = NewPawn(FVector());
  FillCine2(source, "source");
  ACine2* target = NewPawn(FVector());
  FillCine2(target, "target");
  target->CineTextList2.AddItem("extra");
  target->CineFlags.Bits = 0xF000;
  // Target's high bits 0xF000 stay and the source's 0x0FFF come in, giving 0xFFFF.
  source->CineFlags.Bits = 0x0FFF;

  members.Assign(*target, *source);
  EXPECT_EQ(target->CineFlags.Bits, 0xFFFFu);
  // Target had two text lines (its own and "extra"); one afterwards shows the list is replaced,
  // not appended to.
  ASSERT_EQ(target->CineTextList2.Num(), 1);
  EXPECT_STREQ(*target->CineTextList2(0), "source line");
  EXPECT_STREQ(*target->CineRecords(1).RecordText, "source second");

  // Self-assignment must keep the same record and text buffers and their contents, not free and
  // copy them over themselves.
  const void* records = source->CineRecords.GetData();
  const void* text = source->CineRecords(0).RecordText.GetData();
  members.Assign(*source, *source);
  EXPECT_EQ(source->CineRecords.GetData(), records);
  EXPECT_EQ(source->CineRecords(0).RecordText.GetData(), text);
  EXPECT_STREQ(*source->CineRecords(0).RecordText, "source record");
  EXPECT_EQ(source->CineRecords.Num(), 2);
}

TEST_F(FrameTest, ControllerAndMarkerCopiesTakeOnlyTheirOwnBits) {
  ACineController2* source = NewController();
  source->CtrlFlags.Bits = 0xFFFFFFFF;
  source->CtrlText1 = "first text";
  source->CtrlText2 = "second text";
  source->CtrlNames[7] = FName("Scene", FNAME_Add);
  source->MoveDirection = FVector(0.f, 1.f, 0.f);
  source->LineCounter = 9;
  source->CtrlValue19 = 19;
  ACineController2* target = NewController();
  target->CtrlFlags.Bits = 0x12345000;
  Members("ACineController2").Assign(*target, *source);
  // Controller flags carry ten own bits (0x3FF): 0x12345000 keeps its upper bits and gains 0x3FF
  // from the all-ones source, giving 0x123453FF.
  EXPECT_EQ(target->CtrlFlags.Bits, 0x123453FFu);
  EXPECT_STREQ(*target->CtrlText1, "first text");
  EXPECT_STREQ(*target->CtrlText2, "second text");
  EXPECT_EQ(target->CtrlNames[7], FName("Scene", FNAME_Find));
  EXPECT_EQ(target->MoveDirection, FVector(0.f, 1.f, 0.f));
  EXPECT_EQ(target->LineCounter, 9);
  EXPECT_EQ(target->CtrlValue19, 19);

  void* memory = Allocate("CineController2");
  // 0x400 is bit 10, just past the controller's mask, so the copy shows 0x400 | 0x3FF = 0x7FF.
  static_cast<ACineController2*>(memory)->CtrlFlags.Bits = 0x400;
  Members("ACineController2").CopyConstruct(memory, *source);
  auto* copy = static_cast<ACineController2*>(memory);
  EXPECT_EQ(copy->CtrlFlags.Bits, 0x7FFu);
  EXPECT_STREQ(*copy->CtrlText2, "second text");
  host_.Destroy(copy);

  APositionInfo* marker = NewMarker(nullptr, FVector(), 12.f);
  marker->PositionFlags.Bits = 0xFFFFFFFF;
  APositionInfo* other = NewMarker(nullptr, FVector(), 0.f);
  // The marker owns only bit 0: 0x10 stays and bit 0 comes from the source, giving 0x11.
  other->PositionFlags.Bits = 0x10;
  Members("APositionInfo").Assign(*other, *marker);
  EXPECT_EQ(other->PositionFlags.Bits, 0x11u);
  EXPECT_EQ(other->GroundOffset, 12.f);
}

}  // namespace
