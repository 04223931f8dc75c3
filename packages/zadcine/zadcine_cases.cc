// ZADCine loaded by the engine stand-in as the game loads it: the binding by
// exported names, natives through script frames, the script events it
// raises, copies through the exported members, and engine errors and other
// exceptions crossing the engine, the package and the host. Built without
// the C++ standard library, so that msvc32 runs the same cases as every
// other configuration.
#include "zadcine_cases.h"

#include <string.h>

#include "core/native_class.h"
#include "engine/engine.h"
#include "host/exported_members.h"
#include "host/log_recorder.h"
#include "host/package_host.h"
#include "host/script_call.h"
#include "zadcine/package.h"
#include "zadcine_case_data.h"

namespace {

using engine_host::CaseCheck;
using engine_host::ExportedMembers;
using engine_host::NativeClassRow;
using engine_host::NativeRow;
using engine_host::PackageHost;
using engine_host::ScriptCall;
using engine_host::ScriptClass;

// Caps how many CineWarn actors are kept; warnings past this count are dropped.
constexpr int32_t kCount = 8;  // room for the actors an event handler sees

// What the script handlers saw.
struct Seen {
  // Counters for events raised through the script handlers, read by each case after its native
  // calls.
  int32_t end_of_move = 0;
  int32_t end_of_seq = 0;
  int32_t avoid_obstacle = 0;
  int32_t change_animation = 0;
  // The target of the last AvoidObstacle call.
  FVector avoid_target = FVector();
  // Replaces MoveAccel in AvoidObstacle when set.
  bool bend = false;
  // The value written into MoveAccel while bend is set.
  FVector bent = FVector();
  // Thrown by AvoidObstacle when set: an exception that is not the engine's.
  bool fault = false;
  AActor* cine_warn[kCount] = {};
  int32_t cine_warns = 0;
};

// Thrown by a script handler through the engine and the package.
struct ScriptFault {
  // Checked for 17 after it crosses the engine and the package.
  int32_t code;
};

// Strict on both sides with a 0.05 margin; a NaN on either side fails.
bool Near(float a, float b) { return a - b < 0.05f && b - a < 0.05f; }
bool Near(const FVector& a, const FVector& b) {
  return Near(a.X, b.X) && Near(a.Y, b.Y) && Near(a.Z, b.Z);
}

// ZADCine loaded from `folder`, its classes declared with handlers that
// record into `seen` (or none when `without_events`), and a level.
struct LoadedZADCine {
  // Script classes must be declared, with their natives and events, before the library loads,
  // because the library binds to them by name. Declares are joined with &&, so one failure skips
  // the rest. The level is only created when the load succeeds, so each case returns on !loaded
  // before it uses level.
  LoadedZADCine(CaseCheck& check, const char* folder, bool without_events = false) {
    // The handlers keep a pointer to this object's seen, so they must not run after it is
    // destroyed.
    Seen* events = &seen;
    ScriptClass controller("CineController2", "Controller");
    controller.Native("GetFirstWord").Native("CharIsNum").Native("FindAnActor").Native("Steering");
    if (!without_events) {
      // EndOfDial gets an empty handler so the event still resolves.
      controller.Event("EndOfMove", [events](UObject*, void*, void*) { events->end_of_move++; })
          .Event("EndOfSeq", [events](UObject*, void*, void*) { events->end_of_seq++; })
          .Event("EndOfDial", [](UObject*, void*, void*) {})
          .Event("CineWarn",
                 [events](UObject*, void* parms, void*) {
                   if (events->cine_warns < kCount) {
                     // CineWarn's parameters begin with an AActor*.
                     events->cine_warn[events->cine_warns++] = *static_cast<AActor**>(parms);
                   }
                 })
          .Event("AvoidObstacle", [events](UObject*, void* parms, void*) {
            events->avoid_obstacle++;
            // AvoidObstacle's parameters are two FVectors: the target, then MoveAccel. Writing the
            // second one changes what the native goes on with.
            auto* vectors = static_cast<FVector*>(parms);
            events->avoid_target = vectors[0];
            // Thrown before bending, so a faulting handler leaves MoveAccel as it was.
            if (events->fault) throw ScriptFault{17};
            if (events->bend) vectors[1] = events->bent;
          });
    }
    const bool declared =
        host.Declare(ScriptClass("PositionInfo", "Info").Native("AutoPosition")).ok() &&
        host.Declare(ScriptClass("Cine2", "BaseSoldier")
                         .Native("OnTheSpotRotation")
                         .Event("ChangeAnimation",
                                [events](UObject*, void*, void*) { events->change_animation++; }))
            .ok() &&
        host.Declare(controller).ok();
    check.Expect(declared, "script classes declared");
    // Core, Engine and ZADPawn are named as the packages ZADCine loads against.
    const engine_host::Status status =
        host.Load(*engine_host::LibraryIn(folder, "ZADCine"), {"Core", "Engine", "ZADPawn"});
    loaded = check.Expect(status.ok(), "%s", status.message());
    if (loaded) level = static_cast<ULevel*>(host.Create(ULevel::StaticClass()));
  }
  // Looks up an export of the loaded ZADCine library by name.
  void* Symbol(const char* name) const { return host.Symbol("ZADCine", name); }
  // A controller with the steering factors at 1 and no flags, and its pawn.
  ACineController2* NewController(const char* name = nullptr) {
    // With no name given, the actor is spawned with an empty FName; otherwise the name is added.
    auto* controller = static_cast<ACineController2*>(level->SpawnActor(
        host.FindClass("CineController2"), name ? FName(name, FNAME_Add) : FName(), FVector()));
    controller->MoveSpeed = controller->SpeedScale = controller->AccelScale = 1.f;
    controller->CtrlFlags.Bits = 0;
    controller->MoveDirection = FVector(1.f, 0.f, 0.f);
    return controller;
  }
  // With a controller, the pawn and controller point at each other; with null, the pawn stands
  // alone.
  ACine2* NewPawn(ACineController2* controller, const char* name = nullptr) {
    auto* pawn = static_cast<ACine2*>(level->SpawnActor(
        host.FindClass("Cine2"), name ? FName(name, FNAME_Add) : FName(), FVector()));
    if (controller) {
      controller->Pawn = pawn;
      pawn->Controller = controller;
    }
    return pawn;
  }
  // Frame order: target, an ignored int, radius, no_avoid, then a flag that is always false here.
  static void Steer(ACineController2* controller, const FVector& target, float radius,
                    bool no_avoid) {
    ScriptCall call;
    call.Vector(target).Int(0).Float(radius).Bool(no_avoid).Bool(false);
    call.Call(controller, "Steering");
  }

  // Declared before host, so seen is destroyed after host and stays valid for any handler run
  // while the host shuts down.
  Seen seen;
  PackageHost host;
  // Stays null when the load fails.
  ULevel* level = nullptr;
  bool loaded = false;
};

// Every class row must have an export named autoclass plus the native name that holds the script
// class. Every native row's exported pointer must be the bound function's Func, and its iNative
// must match the row, which is -1 in each row.
void ExportsAndBindsItsNativesByName(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder);
  if (!cine.loaded) return;
  const auto* package = static_cast<const char*>(cine.Symbol("GPackage"));
  check.Expect(package && strcmp(package, "ZADCine") == 0, "GPackage is \"ZADCine\"");
  for (const NativeClassRow& row : kZADCineClasses) {
    // For example, "autoclass" + "ACine2" looks up the export "autoclassACine2".
    auto* autoclass = static_cast<UClass**>(cine.Symbol(*(FString("autoclass") + row.native_name)));
    check.Expect(autoclass && *autoclass == cine.host.FindClass(row.script_name),
                 "autoclass%s holds the class %s", row.native_name, row.script_name);
  }
  for (const NativeRow& row : kZADCineNatives) {
    // The export is a variable that holds the native function pointer, so both it and its contents
    // must be non-null.
    const auto* exported = static_cast<const Native*>(cine.Symbol(row.export_name));
    const UFunction* function =
        cine.host.FindClass(row.script_class)->FindOwnFunction(FName(row.function, FNAME_Find));
    check.Expect(exported && *exported && function && function->Func == *exported &&
                     function->iNative == row.native_index,
                 "%s.%s is bound to %s", row.script_class, row.function, row.export_name);
  }
#ifdef _WIN32
  // Only Windows builds export DllMain.
  check.Expect(cine.Symbol("DllMain") != nullptr, "DllMain exported");
#endif
}

// Class object i must match row i of kZADCineClasses in name, superclass, size, class flags,
// object flags and package. A fresh instance must then report the row's size.
void BuildsItsClassObjectsInOrder(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder);
  if (!cine.loaded) return;
  const TArray<UClass*> classes = cine.host.Classes("ZADCine");
  // Stop here if the count isn't 3, so the loop never reads past the three rows.
  if (!check.Expect(classes.Num() == 3, "%d class objects", static_cast<int>(classes.Num()))) {
    return;
  }
  for (int32_t i = 0; i < classes.Num(); i++) {
    const NativeClassRow& row = kZADCineClasses[i];
    UClass* the_class = classes[i];
    check.Expect(strcmp(the_class->GetScriptName(), row.script_name) == 0 &&
                     the_class->GetSuperClass() == cine.host.FindClass(row.super_script_name) &&
                     the_class->GetPropertiesSize() == row.size &&
                     the_class->GetClassFlags() == row.class_flags &&
                     the_class->GetFlags() == kNativeClassObjectFlags &&
                     strcmp(the_class->GetPackageName(), "ZADCine") == 0,
                 "class object %d is %s as registered", static_cast<int>(i), row.script_name);
    UObject* object = cine.host.Create(the_class);
    check.Expect(object->MyStaticSize() == row.size, "a %s is %d bytes", row.script_name,
                 static_cast<int>(row.size));
    cine.host.Destroy(object);
  }
}

void CreatesItsEventNamesOnce(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder);
  if (!cine.loaded) return;
  // Holds the first value of each of the five event-name globals.
  FName first[sizeof(kZADCineEvents) / sizeof(kZADCineEvents[0])];
  int32_t i = 0;
  for (const EventNameRow& row : kZADCineEvents) {
    const auto* name = static_cast<const FName*>(cine.Symbol(row.name_global));
    check.Expect(name && strcmp(**name, row.event) == 0, "%s is the name %s", row.name_global,
                 row.event);
    // Filled only when the export exists, but i still advances so the slots stay aligned with the
    // rows.
    if (name) first[i] = *name;
    i++;
  }
  // Runs the package hook again. The names it made the first time must stay the same.
  reinterpret_cast<void (*)()>(cine.Symbol("ZADCineInitNativePackage"))();
  i = 0;
  for (const EventNameRow& row : kZADCineEvents) {
    const auto* name = static_cast<const FName*>(cine.Symbol(row.name_global));
    check.Expect(name && *name == first[i++], "%s unchanged by a second run", row.name_global);
  }
}

// GetFirstWord returns the first word and writes the remainder back into its string variable. "
// first  second 3" gives "first" and leaves " second 3", with one of the two separating spaces
// used up. That gives "second" and "3", then "3" and "", and at last "" and "".
void TextNativesRunThroughScriptFrames(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder);
  if (!cine.loaded) return;
  ACineController2* controller = cine.NewController();
  const char* const words[] = {"first", "second", "3", ""};
  const char* const rests[] = {" second 3", "3", "", ""};
  FString text("  first  second 3");
  for (int32_t i = 0; i < 4; i++) {
    ScriptCall call;
    FString& variable = call.LocalString(*text);
    // "unset" means an empty result proves the native wrote the word.
    FString word("unset");
    call.Call(controller, "GetFirstWord", &word);
    check.Expect(strcmp(*word, words[i]) == 0 && strcmp(*variable, rests[i]) == 0,
                 "word %d: \"%s\", rest \"%s\"", static_cast<int>(i), *word, *variable);
    // The remainder is the text for the next pass.
    text = variable;
  }
  // Only a leading ASCII digit counts. " 7", "a1" and an empty string fail, and so do '/' and ':',
  // the characters just either side of the digits. The result starts at 7 so a 0 proves a write.
  for (const CharIsNumCase& c : kCharIsNumCases) {
    ScriptCall call;
    call.LocalString(c.text);
    uint32_t result = 7;
    call.Call(controller, "CharIsNum", &result);
    check.Expect(result == c.expected, "CharIsNum(\"%s\") is %u", c.text,
                 static_cast<unsigned>(result));
  }
}

// Runs the shared acceleration rows with avoidance off, then one bent step with avoidance on, then
// one step at a target that counts as reached.
void SteeringRaisesTheMoveEvents(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder);
  if (!cine.loaded) return;
  ACineController2* controller = cine.NewController();
  ACine2* pawn = cine.NewPawn(controller);
  controller->AccelScale = 2.f;
  controller->MoveDirection = FVector(0.f, 1.f, 0.f);
  for (const AccelerationCase& c : kAccelerationCases) {
    controller->CtrlFlags.Bits = c.flags;
    LoadedZADCine::Steer(controller, c.target, c.radius, true);
    check.Expect(Near(pawn->Acceleration, c.expected), "%s: acceleration %g %g %g", c.what,
                 static_cast<double>(pawn->Acceleration.X),
                 static_cast<double>(pawn->Acceleration.Y),
                 static_cast<double>(pawn->Acceleration.Z));
  }
  // 6 is the number of acceleration rows, so ChangeAnimation fires on every row, including the one
  // on the point.
  check.Expect(cine.seen.change_animation == 6, "ChangeAnimation raised on every step");
  controller->AccelScale = 1.f;
  controller->CtrlFlags.Bits = 0;
  controller->MoveDirection = FVector(1.f, 0.f, 0.f);
  // bend stays set for the last call too, but that call arrives, so the handler isn't reached.
  cine.seen.bend = true;
  cine.seen.bent = FVector(0.f, 0.f, 5.f);
  LoadedZADCine::Steer(controller, FVector(30.f, 40.f, 0.f), 1.f, false);
  check.Expect(cine.seen.avoid_obstacle == 1 && cine.seen.avoid_target == FVector(30.f, 40.f, 0.f),
               "AvoidObstacle raised with the target");
  check.Expect(pawn->Acceleration == FVector(0.f, 0.f, 5.f),
               "the handler's MoveAccel comes back as the acceleration");
  // The target is behind along +X, which counts as reached, so the AvoidObstacle count stays at 1.
  LoadedZADCine::Steer(controller, FVector(-100.f, 0.f, 0.f), 1.f, false);
  check.Expect(cine.seen.end_of_move == 1 && cine.seen.avoid_obstacle == 1,
               "EndOfMove raised at the target, AvoidObstacle not");
}

// "player" gives PlayerActor and "self" gives the controller's pawn. A number n finds the actor
// named PositionInfo plus n, so "3" finds the marker and "4" finds nothing. "none" gives null. Any
// other word is looked up as an actor name, the controller's own included. found starts at 1 so a
// null result proves a write.
void FindAnActorThroughAScriptFrame(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder);
  if (!cine.loaded) return;
  ACineController2* controller = cine.NewController("Director");
  ACine2* pawn = cine.NewPawn(controller, "Actor1");
  AActor* player = cine.NewPawn(nullptr, "Player");
  controller->PlayerActor = player;
  AActor* marker = cine.level->SpawnActor(cine.host.FindClass("PositionInfo"),
                                          FName("PositionInfo3", FNAME_Add), FVector());
  struct {
    const char* word;
    AActor* expected;
  } const cases[] = {{"player", player},  {"self", pawn},          {"3", marker},
                     {"4", nullptr},      {"none", nullptr},       {"Actor1", pawn},
                     {"Nobody", nullptr}, {"Director", controller}};
  for (const auto& c : cases) {
    ScriptCall call;
    call.String(c.word);
    AActor* found = reinterpret_cast<AActor*>(1);
    call.Call(controller, "FindAnActor", &found);
    check.Expect(found == c.expected, "FindAnActor(\"%s\")", c.word);
  }
}

// The floor's top is at 0 and the step's top at 40 from X 500. A marker drops onto what is below
// it, then rises by GroundOffset. (10, 20, 250) with 30 ends at Z 30. (600, 0, 300) ends at 40 +
// 30 = 70. Above a Z of 1200, or beyond the floor's ±1000, there is nothing to land on and the
// marker doesn't move.
void AutoPositionDropsMarkersOntoTheGround(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder);
  if (!cine.loaded) return;
  cine.level->AddBlockingBox(kFloor[0], kFloor[1]);
  cine.level->AddBlockingBox(kStep[0], kStep[1]);
  for (const AutoPositionCase& c : kAutoPositionCases) {
    auto* marker = static_cast<APositionInfo*>(
        cine.level->SpawnActor(cine.host.FindClass("PositionInfo"), NAME_None, c.start));
    marker->GroundOffset = c.ground_offset;
    ScriptCall call;
    call.Call(marker, "AutoPosition");
    check.Expect(Near(marker->Location, c.expected), "%s: at %g %g %g", c.what,
                 static_cast<double>(marker->Location.X), static_cast<double>(marker->Location.Y),
                 static_cast<double>(marker->Location.Z));
  }
}

// The first call sets up the turn channels and the mesh instance. The second call sees a yaw
// change of 40 from LastYaw 0. It logs one line and plays Turn on channel 2 at 40 × 30 / 2048 =
// 0.5859375, then stores 40 as LastYaw.
void OnTheSpotRotationStartsTheTurn(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder);
  if (!cine.loaded) return;
  auto* mesh = static_cast<USkeletalMesh*>(cine.host.Create(USkeletalMesh::StaticClass()));
  mesh->AddSequence(FName("Turn", FNAME_Add), 30.f);
  mesh->AddSequence(FName("TurnStep", FNAME_Add), 30.f);
  ACine2* pawn = cine.NewPawn(nullptr, "Turner");
  pawn->Mesh = mesh;
  pawn->TurnAnim = FName("Turn", FNAME_Find);
  pawn->TurnCompanionAnim = FName("TurnStep", FNAME_Find);
  ScriptCall first;
  first.Call(pawn, "OnTheSpotRotation");
  auto* instance = static_cast<USkeletalMeshInstance*>(pawn->MeshInstance);
  if (!check.Expect(pawn->bTurnChannelsSetUp && instance, "turn channels set up")) return;
  // Channel 2 starts on TurnStep, so the check proves the call switched it to Turn.
  instance->PlayAnim(2, FName("TurnStep", FNAME_Find), 1.f, 0.f, 1);
  pawn->LastYaw = 0;
  pawn->Rotation.Yaw = 40;
  // Created just before the turn, so only that call's output is recorded.
  engine_host::LogRecorder log;
  ScriptCall turn;
  turn.Call(pawn, "OnTheSpotRotation");
  check.Expect(log.lines.Num() == 1 &&
                   strcmp(*log.lines[0], "TURN RIGHT Turner 0.585938 Turn 0.000000") == 0,
               "one log line: %s", log.lines.Num() ? *log.lines[0] : "none");
  check.Expect(instance->GetAnimSequence(2) == FName("Turn", FNAME_Find) &&
                   instance->GetAnimRate(2) == 0.5859375f && pawn->LastYaw == 40,
               "the turn plays at rate 40 x 30 / 2048");
}

// Puts one known value into each copied member so SameAsFilled can tell a missing copy or shared
// storage.
void FillCine2(ACine2& pawn) {
  FCineRecord record;
  record.RecordValue1 = 1;
  record.RecordValue2 = 2;
  record.RecordValue3 = 3;
  record.RecordText = "source record";
  pawn.CineRecords.AddItem(record);
  pawn.CineTextList2.AddItem(FString("source line"));
  pawn.CineList5.AddItem(55);
  pawn.CineName2 = FName("Source", FNAME_Add);
  pawn.LastYaw = 300;
  pawn.CineValue24 = 24;
}

bool SameAsFilled(const ACine2& pawn) {
  return pawn.CineRecords.Num() == 1 && pawn.CineRecords(0).RecordValue2 == 2 &&
         strcmp(*pawn.CineRecords(0).RecordText, "source record") == 0 &&
         pawn.CineTextList2.Num() == 1 && strcmp(*pawn.CineTextList2(0), "source line") == 0 &&
         pawn.CineList5.Num() == 1 && pawn.CineList5(0) == 55 &&
         pawn.CineName2 == FName("Source", FNAME_Find) && pawn.LastYaw == 300 &&
         pawn.CineValue24 == 24;
}

// CopyConstruct fills new memory and Assign overwrites a pawn that has an extra line. The source's
// record and line are then changed, so a shallow copy would fail SameAsFilled.
void CopiesThroughTheExportedMembers(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder);
  if (!cine.loaded) return;
  const ExportedMembers pawns(cine.host, "ZADCine", "ACine2");
  const ExportedMembers controllers(cine.host, "ZADCine", "ACineController2");
  if (!check.Expect(pawns.found() && controllers.found(), "copy members exported")) return;

  ACine2* source = cine.NewPawn(nullptr);
  FillCine2(*source);
  source->CineFlags.Bits = 0xFFFFF555;
  // Memory for an object of the source's class, which CopyConstruct then fills.
  UObject* memory = UObject::StaticAllocateObject(source->GetClass(), nullptr, NAME_None, 0,
                                                  nullptr, GError, nullptr, nullptr);
  auto* copy = static_cast<ACine2*>(memory);
  // Pre-set bits show which flags the copy takes. 0xFFFFF555 over 0x0000A000 gives 0x0000A555, so
  // only the low twelve bits come from the source.
  copy->CineFlags.Bits = 0x0000A000;
  pawns.CopyConstruct(copy, *source);
  ACine2* assigned = cine.NewPawn(nullptr);
  assigned->CineTextList2.AddItem(FString("extra"));
  pawns.Assign(*assigned, *source);
  source->CineRecords(0).RecordText = "changed";
  source->CineTextList2(0) = "changed";
  check.Expect(SameAsFilled(*copy) && copy->CineFlags.Bits == 0x0000A555u,
               "an ACine2 copy is independent and takes only its twelve bits");
  check.Expect(SameAsFilled(*assigned), "an assigned ACine2 is independent");
  // After self-assignment the same buffer must still hold the records.
  const void* records = assigned->CineRecords.GetData();
  pawns.Assign(*assigned, *assigned);
  check.Expect(assigned->CineRecords.GetData() == records && SameAsFilled(*assigned),
               "assigning an ACine2 to itself leaves its lists alone");

  ACineController2* from = cine.NewController();
  from->CtrlFlags.Bits = 0xFFFFFFFF;
  from->CtrlText2 = "second text";
  from->LineCounter = 9;
  ACineController2* to = cine.NewController();
  // All ones over 0x12345000 gives 0x123453FF: the low ten bits come from the source and the rest
  // of the target's bits stay.
  to->CtrlFlags.Bits = 0x12345000;
  controllers.Assign(*to, *from);
  check.Expect(to->CtrlFlags.Bits == 0x123453FFu && strcmp(*to->CtrlText2, "second text") == 0 &&
                   to->LineCounter == 9,
               "an assigned controller takes its ten bits and its fields: %08x",
               static_cast<unsigned>(to->CtrlFlags.Bits));
  // Only the raw-allocated copy is destroyed here; the spawned actors belong to the level.
  cine.host.Destroy(copy);
}

// Loaded without event handlers. A controller with no pawn fails Core's assertion inside Steering.
// The error must reach here with its message intact, and the unwind history must stay empty. Once
// a pawn is added, the same native steers normally.
void AnEngineErrorPassesAGuardedNativeUnchanged(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder, true);
  if (!cine.loaded) return;
  ACineController2* controller = cine.NewController();
  // Starts from an empty history so any recorded guard name would show.
  appClearUnwind();
  bool caught = false;
  try {
    LoadedZADCine::Steer(controller, FVector(100.f, 0.f, 0.f), 1.f, true);
  } catch (const FEngineError& error) {
    caught = check.Expect(strstr(error.what(), "Assertion failed: Pawn") != nullptr, "error: %s",
                          error.what());
  }
  check.Expect(caught, "the failed assertion in Core reaches the host");
  check.Expect(strcmp(appUnwindHistory(), "") == 0, "the guard records nothing: %s",
               appUnwindHistory());
  ACine2* pawn = cine.NewPawn(controller);
  LoadedZADCine::Steer(controller, FVector(100.f, 0.f, 0.f), 1.f, true);
  check.Expect(pawn->Acceleration.X > 0.f, "the same native works afterwards");
}

// eventEndOfSeq is exported but not guarded. With no handlers declared, Core's lookup of EndOfSeq
// fails and its FEngineError must come out of the call unchanged.
void AnEngineErrorLeavesAnUnguardedExportedMethod(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder, true);
  if (!cine.loaded) return;
#ifdef _MSC_VER
  const char* const symbol = "?eventEndOfSeq@ACineController2@@QAEXXZ";
#else
  // Itanium mangling puts the name's length before it: "eventEndOfSeq" has 13 characters, and "Ev"
  // marks no parameters.
  const FString itanium = engine_host::MemberSymbol("ACineController2", "13omjrbTdgMtJpsSj");
  const char* const symbol = *itanium;
#endif
  using EventFn = void (ACineController2::*)();
  void* address = cine.Symbol(symbol);
  if (!check.Expect(address != nullptr, "%s exported", symbol)) return;
  ACineController2* controller = cine.NewController();
  bool caught = false;
  try {
    (controller->*engine_host::MemberAt<EventFn>(address))();
  } catch (const FEngineError& error) {
    caught = check.Expect(strstr(error.what(), "EndOfSeq") != nullptr, "error: %s", error.what());
  }
  check.Expect(caught, "Core's failed lookup of the handler reaches the host");
}

// Avoidance is on and (100, 0, 0) is ahead, not reached, so AvoidObstacle runs and throws
// ScriptFault 17. The exception must reach here as itself, and the unwind history must name the
// Steering native's guard.
void AForeignExceptionRecordsTheGuardName(CaseCheck& check, const char* folder) {
  LoadedZADCine cine(check, folder);
  if (!cine.loaded) return;
  ACineController2* controller = cine.NewController();
  cine.NewPawn(controller);
  cine.seen.fault = true;
  appClearUnwind();
  int32_t code = 0;
  try {
    LoadedZADCine::Steer(controller, FVector(100.f, 0.f, 0.f), 1.f, false);
  } catch (const ScriptFault& fault) {
    code = fault.code;
  }
  check.Expect(code == 17, "the handler's exception reaches the host through Core and ZADCine");
  check.Expect(strcmp(appUnwindHistory(), "ACineController2::execSteering") == 0,
               "the guard names the native: %s", appUnwindHistory());
}

// Run in this order, each name paired with the function that checks it.
const engine_host::Case kZADCineCases[] = {
    {"ZADCine exports its binding, and its natives are bound by name",
     ExportsAndBindsItsNativesByName},
    {"ZADCine builds its class objects in load order", BuildsItsClassObjectsInOrder},
    {"The package hook creates the event names, once", CreatesItsEventNamesOnce},
    {"GetFirstWord and CharIsNum run through script frames", TextNativesRunThroughScriptFrames},
    {"Steering accelerates, raises AvoidObstacle on the way and EndOfMove at the target",
     SteeringRaisesTheMoveEvents},
    {"FindAnActor runs through a script frame", FindAnActorThroughAScriptFrame},
    {"AutoPosition drops markers onto the ground", AutoPositionDropsMarkersOntoTheGround},
    {"OnTheSpotRotation starts the turn animation", OnTheSpotRotationStartsTheTurn},
    {"ACine2 and ACineController2 copy through the exported members",
     CopiesThroughTheExportedMembers},
    {"An engine error from Core passes a guarded native to the host unchanged",
     AnEngineErrorPassesAGuardedNativeUnchanged},
    {"An engine error from Core leaves an unguarded exported method",
     AnEngineErrorLeavesAnUnguardedExportedMethod},
    {"An exception of the host's crosses Core and ZADCine, recording the guard name",
     AForeignExceptionRecordsTheGuardName},
};

}  // namespace

// Runs every case against the library built into folder and adds the results to counts.
void RunZADCineCases(const char* folder, engine_host::CaseCounts& counts) {
  engine_host::RunCases(kZADCineCases, folder, counts);
}
