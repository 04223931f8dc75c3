// Zarn loaded by the engine stand-in as the game loads it: the binding by
// exported names, the native through script frames, and copies through the
// exported members. Built without the C++ standard library, so that msvc32
// runs the same cases as every other configuration.
#include "zarn_cases.h"

#include <string.h>

#include "core/native_class.h"
#include "engine/engine.h"
#include "host/exported_members.h"
#include "host/package_host.h"
#include "host/script_call.h"
#include "zarn/package.h"
#include "zarn_case_data.h"

namespace {

using engine_host::CaseCheck;
using engine_host::ExportedMembers;
using engine_host::NativeClassRow;
using engine_host::PackageHost;
using engine_host::ScriptCall;
using engine_host::ScriptClass;

// memcpy reads the float's bytes without breaking aliasing rules, so cases compare exact bit
// patterns: 1.0f gives 0x3F800000.
uint32_t BitsOf(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

float FloatOf(uint32_t bits) {
  float value;
  memcpy(&value, &bits, sizeof(value));
  return value;
}

// Zarn loaded from `folder` with its native declared, and a level.
struct LoadedZarn {
  // BloodFlow is declared with native 604 before the library loads. A failed declaration is
  // recorded, but loading still goes ahead.
  LoadedZarn(CaseCheck& check, const char* folder) {
    check.Expect(
        host.Declare(ScriptClass("BloodFlow", "Projector").Native("GrowBloodFlow", 604)).ok(),
        "BloodFlow declared");
    const engine_host::Status status =
        host.Load(*engine_host::LibraryIn(folder, "Zarn"), {"Core", "Engine"});
    // Each case returns at once when loaded is false, and the level is created only after a
    // successful load.
    loaded = check.Expect(status.ok(), "%s", status.message());
    if (loaded) level = static_cast<ULevel*>(host.Create(ULevel::StaticClass()));
  }
  void* Symbol(const char* name) const { return host.Symbol("ZARN", name); }
  UObject* Create(const char* script_name) { return host.Create(host.FindClass(script_name)); }
  // Memory the engine allocated for an object of Source's class.
  static UObject* Allocate(const UObject& source) {
    // Raw memory for source's class with no outer, no name and no flags, before any constructor
    // has run, so an exported copy constructor can be run over it.
    return UObject::StaticAllocateObject(source.GetClass(), nullptr, NAME_None, 0, nullptr, GError,
                                         nullptr, nullptr);
  }

  PackageHost host;
  ULevel* level = nullptr;
  bool loaded = false;
};

void ExportsItsBindingByName(CaseCheck& check, const char* folder) {
  LoadedZarn zarn(check, folder);
  if (!zarn.loaded) return;
  const auto* package = static_cast<const char*>(zarn.Symbol("GPackage"));
  // package is checked for null before strcmp reads it.
  check.Expect(package && strcmp(package, "ZARN") == 0, "GPackage is \"ZARN\"");
  for (const NativeClassRow& row : kZarnClasses) {
    auto* autoclass = static_cast<UClass**>(zarn.Symbol(*(FString("autoclass") + row.native_name)));
    check.Expect(autoclass && *autoclass == zarn.host.FindClass(row.script_name),
                 "autoclass%s holds the class %s", row.native_name, row.script_name);
  }
  for (const engine_host::NativeRow& row : kZarnNatives) {
    const auto* exported = static_cast<const Native*>(zarn.Symbol(row.export_name));
    // The conditions short-circuit in order: a missing symbol is never dereferenced, a null Native
    // fails, and only then is GNatives compared at the row's index.
    check.Expect(exported && *exported && GNatives[row.native_index] == *exported,
                 "%s is native %d", row.export_name, static_cast<int>(row.native_index));
  }
  check.Expect(zarn.Symbol("ZARNInitNativePackage") != nullptr, "ZARNInitNativePackage exported");
#ifdef _WIN32
  check.Expect(zarn.Symbol("DllMain") != nullptr, "DllMain exported");
#endif
}

void BuildsItsClassObjectsInOrder(CaseCheck& check, const char* folder) {
  LoadedZarn zarn(check, folder);
  if (!zarn.loaded) return;
  const TArray<UClass*> classes = zarn.host.Classes("ZARN");
  // A wrong count ends the case, because the loop below indexes kZarnClasses by the class objects'
  // positions.
  if (!check.Expect(
          classes.Num() == static_cast<int32_t>(sizeof(kZarnClasses) / sizeof(kZarnClasses[0])),
          "%d class objects", static_cast<int>(classes.Num()))) {
    return;
  }
  for (int32_t i = 0; i < classes.Num(); i++) {
    const NativeClassRow& row = kZarnClasses[i];
    UClass* the_class = classes[i];
    // All the class object's properties go into one Expect, so a failure is reported once per
    // class, with its index and script name.
    check.Expect(strcmp(the_class->GetScriptName(), row.script_name) == 0 &&
                     the_class->GetSuperClass() == zarn.host.FindClass(row.super_script_name) &&
                     the_class->GetWithinClass() == UObject::StaticClass() &&
                     the_class->GetPropertiesSize() == row.size &&
                     the_class->GetClassFlags() == row.class_flags &&
                     the_class->GetGuid() == FGuid(0, 0, 0, 0) &&
                     strcmp(the_class->GetPackageName(), "ZARN") == 0 &&
                     strcmp(the_class->GetConfigName(), UObject::StaticConfigName()) == 0 &&
                     the_class->GetFlags() == kNativeClassObjectFlags &&
                     the_class->ClassStaticConstructor == &UObject::StaticConstructor,
                 "class object %d is %s as registered", static_cast<int>(i), row.script_name);
    const int32_t objects = UObject::GetObjectCount();
    // Construction at null must create no object: the global count is compared before and after.
    the_class->ClassConstructor(nullptr);
    check.Expect(UObject::GetObjectCount() == objects, "%s constructs nothing at null",
                 row.native_name);
    UObject* object = zarn.host.Create(the_class);
    check.Expect(object->MyStaticSize() == row.size &&
                     object->IsA(zarn.host.FindClass(row.super_script_name)),
                 "a %s is %d bytes and a %s", row.script_name, static_cast<int>(row.size),
                 row.super_script_name);
    zarn.host.Destroy(object);
  }
}

// Spawns one BloodFlow in the level and runs every growth case twice on it: pass 0 through
// CallNative with index 604 and pass 1 by name. Both dispatch paths must then give the same exact
// bits.
void GrowsThroughScriptFrames(CaseCheck& check, const char* folder) {
  LoadedZarn zarn(check, folder);
  if (!zarn.loaded) return;
  auto* flow = static_cast<ABloodFlow*>(
      zarn.level->SpawnActor(zarn.host.FindClass("BloodFlow"), NAME_None, FVector()));
  for (const GrowthCase& c : kGrowthCases) {
    for (int32_t pass = 0; pass < 2; pass++) {
      const bool by_name = pass == 1;
      // DrawScale is reset to the case's start bits on every pass, so the second pass does not
      // grow the first pass's result.
      flow->DrawScale = FloatOf(c.start_bits);
      // The counts are taken before the call, because each call must detach and reattach the flow
      // exactly once.
      const int32_t attached = flow->AttachCount, detached = flow->DetachCount;
      ScriptCall call;
      // The frame carries the amount as a float argument followed by a line marker.
      call.Float(c.amount).LineMarker(7);
      // The result is preset to 2, which no case expects (every beyond_final_size is 0 or 1), so a
      // call that never writes it fails.
      uint32_t result = 2;
      if (by_name) {
        call.Call(flow, "GrowBloodFlow", &result);
      } else {
        call.CallNative(flow, 604, &result);
      }
      check.Expect(BitsOf(flow->DrawScale) == c.end_bits && result == c.beyond_final_size &&
                       flow->AttachCount == attached + 1 && flow->DetachCount == detached + 1,
                   "%08x + %g %s: %08x, %u", static_cast<unsigned>(c.start_bits),
                   static_cast<double>(c.amount), by_name ? "by name" : "as native 604",
                   static_cast<unsigned>(BitsOf(flow->DrawScale)), static_cast<unsigned>(result));
    }
  }
}

// Fills a flag bit, three scalars, an int list, a string list, a struct list and a string.
// MapList1 becomes 10, 11, 12, 13 and MapTextList1 alternates "first even" and "first odd".
void FillMapInfo(AMapInfo& info) {
  info.MapFlags.Set(AMapInfo::bMapFlag3, true);
  info.MapValue1 = 5;
  info.MapCode = 6;
  info.MapShortValue = 7;
  for (int32_t i = 0; i < 4; i++) {
    info.MapList1.AddItem(10 + i);
    info.MapTextList1.AddItem(FString("first ") + FString(i % 2 ? "odd" : "even"));
  }
  FMapEntry entry;
  entry.EntryText = "entry";
  entry.bEntryFlag2 = true;
  info.MapEntries.AddItem(entry);
  info.MapText1 = "text one";
}

// Tests the filled values, among them the exact elements that CopiesThroughTheExportedMembers
// later changes in the source: MapList1(3) and MapTextList1(1), for example. It also requires
// bEntryFlag1 to stay false beside the set bEntryFlag2.
bool SameAsFilled(const AMapInfo& info) {
  return info.MapFlags.Test(AMapInfo::bMapFlag3) && info.MapValue1 == 5 && info.MapCode == 6 &&
         info.MapShortValue == 7 && info.MapList1.Num() == 4 && info.MapList1(3) == 13 &&
         info.MapTextList1.Num() == 4 && strcmp(*info.MapTextList1(1), "first odd") == 0 &&
         info.MapEntries.Num() == 1 && strcmp(*info.MapEntries(0).EntryText, "entry") == 0 &&
         info.MapEntries(0).bEntryFlag2 && !info.MapEntries(0).bEntryFlag1 &&
         strcmp(*info.MapText1, "text one") == 0;
}

void CopiesThroughTheExportedMembers(CaseCheck& check, const char* folder) {
  LoadedZarn zarn(check, folder);
  if (!zarn.loaded) return;
  const ExportedMembers members(zarn.host, "ZARN", "AMapInfo");
  if (!check.Expect(members.found(), "AMapInfo's copy constructor and assignment exported")) return;
  auto* source = static_cast<AMapInfo*>(zarn.Create("MapInfo"));
  FillMapInfo(*source);
  auto* copy = static_cast<AMapInfo*>(LoadedZarn::Allocate(*source));
  // The copy constructor runs over engine-allocated memory, as the engine itself would run it.
  members.CopyConstruct(copy, *source);
  auto* assigned = static_cast<AMapInfo*>(zarn.Create("MapInfo"));
  // The target of the assignment starts with an extra item, so the assignment must replace the
  // list rather than append to it, ending with four items.
  assigned->MapList1.AddItem(99);
  members.Assign(*assigned, *source);
  // The source is changed only after both copies exist, so a copy that shared a list or string
  // buffer with it would fail SameAsFilled.
  source->MapList1(3) = -1;
  source->MapTextList1(1) = "changed";
  source->MapEntries(0).EntryText = "changed";
  source->MapText1 += " and more";
  check.Expect(SameAsFilled(*copy), "the copy is independent of its source");
  check.Expect(SameAsFilled(*assigned), "the assigned object is independent of its source");
  // Buffer addresses are recorded first; self-assignment must keep the same buffers and still hold
  // the filled values.
  const void* list = assigned->MapList1.GetData();
  const void* text = assigned->MapText1.GetData();
  members.Assign(*assigned, *assigned);
  check.Expect(assigned->MapList1.GetData() == list && assigned->MapText1.GetData() == text &&
                   SameAsFilled(*assigned),
               "assigning an object to itself leaves its lists alone");
  zarn.host.Destroy(source);
  zarn.host.Destroy(copy);
  zarn.host.Destroy(assigned);
}

// For each boolean word in kBitWords, assignment and copy construction must take the class's own
// bits from the source and keep every other bit of the target. With own_bits 0x3F, the source word
// is 0x0F000015 and the target word 0xA000002A. After Assign the target must be 0xA0000015, and a
// copy preset to 0x50000000 must become 0x50000015.
void CopiesOnlyTheClassesOwnBits(CaseCheck& check, const char* folder) {
  LoadedZarn zarn(check, folder);
  if (!zarn.loaded) return;
  for (const BitWord& row : kBitWords) {
    const ExportedMembers members(zarn.host, "ZARN", row.native_name);
    UObject* source = zarn.Create(row.script_name);
    UObject* target = zarn.Create(row.script_name);
    // 0x15 and 0x2A are complements within the low six bits, so each own bit differs between
    // source and target. The source's high bits 0x0F000000 must never reach the target.
    const uint32_t source_word = 0x0F000000u | (0x15u & row.own_bits);
    *row.word(source) = source_word;
    *row.word(target) = 0xA0000000u | (0x2Au & row.own_bits);
    members.Assign(*target, *source);
    check.Expect(*row.word(target) == (0xA0000000u | (source_word & row.own_bits)),
                 "%s assignment: %08x", row.native_name, static_cast<unsigned>(*row.word(target)));
    UObject* copy = LoadedZarn::Allocate(*source);
    *row.word(copy) = 0x50000000u;
    members.CopyConstruct(copy, *source);
    check.Expect(*row.word(copy) == (0x50000000u | (source_word & row.own_bits)), "%s copy: %08x",
                 row.native_name, static_cast<unsigned>(*row.word(copy)));
    zarn.host.Destroy(source);
    zarn.host.Destroy(target);
    zarn.host.Destroy(copy);
  }
}

void UnloadTakesItsClassesAndNativeAway(CaseCheck& check, const char* folder) {
  LoadedZarn zarn(check, folder);
  if (!zarn.loaded) return;
  // Unload must remove the classes at both ends of kZarnClasses and clear slot 604 before the
  // reload is tried.
  check.Expect(zarn.host.Unload("ZARN").ok(), "unloaded");
  check.Expect(!zarn.host.FindClass("BloodFlow") && !zarn.host.FindClass("ZARNPawn"),
               "no class left");
  check.Expect(GNatives[604] == nullptr, "native 604 gone");
  const engine_host::Status again =
      zarn.host.Load(*engine_host::LibraryIn(folder, "Zarn"), {"Core", "Engine"});
  check.Expect(again.ok(), "loaded again: %s", again.message());
  // 5 is the number of rows in kZarnClasses.
  check.Expect(zarn.host.Classes("ZARN").Num() == 5 && GNatives[604] != nullptr,
               "everything built afresh");
}

// Each case pairs a printed name with its function; every function gets the folder to load from
// and returns early when the load fails.
const engine_host::Case kZarnCases[] = {
    {"Zarn exports its binding by name", ExportsItsBindingByName},
    {"Zarn builds its class objects in load order", BuildsItsClassObjectsInOrder},
    {"GrowBloodFlow runs through script frames, as native 604 and by name",
     GrowsThroughScriptFrames},
    {"AMapInfo copies through the exported members are independent",
     CopiesThroughTheExportedMembers},
    {"Copies take only the class's own bits of a boolean word", CopiesOnlyTheClassesOwnBits},
    {"Unloading Zarn takes its classes and native away, loading again builds them afresh",
     UnloadTakesItsClassesAndNativeAway},
};

}  // namespace

// Runs every Zarn case against the library in folder, passing counts through to RunCases.
void RunZarnCases(const char* folder, engine_host::CaseCounts& counts) {
  engine_host::RunCases(kZarnCases, folder, counts);
}
