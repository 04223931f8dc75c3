/*
 * Gives the ZADCine cases a host that knows the package's script classes and an empty level to
 * spawn actors into. SetUp declares PositionInfo, Cine2 and CineController2 with their natives and
 * events, then loads the ZADCine library along with Core, Engine and ZADPawn, and creates the
 * level. The events bound to script functions count or record their calls in events_, so a case
 * can check which events the natives raised. The New* helpers spawn actors into level_ and must
 * run after SetUp, while Steer and Export call into the loaded library.
 */
#include "zadcine_fixture.h"

namespace {

// A null name maps to NAME_None, so the engine names the spawned actor itself. Any other text is
// added to the name table if it is not already there.
FName MakeName(const char* name) { return name ? FName(name, FNAME_Add) : FName(NAME_None); }

}  // namespace

void ZADCineTest::SetUp() {
  using engine_host::ScriptClass;
  // The lambdas capture this pointer rather than the fixture, and write their counts and records
  // into events_.
  ScriptEvents* events = &events_;
  ASSERT_TRUE(host_.Declare(ScriptClass("PositionInfo", "Info").Native("AutoPosition")).ok());
  ASSERT_TRUE(
      host_
          .Declare(ScriptClass("Cine2", "BaseSoldier")
                       .Native("OnTheSpotRotation")
                       .Event("ChangeAnimation",
                              [events](UObject*, void*, void*) { ++events->change_animation; })
                       .Event("PostEditChange",
                              [](UObject*, void*, void*) { GLog->Logf("script PostEditChange"); }))
          .ok());
  ASSERT_TRUE(
      host_
          .Declare(
              ScriptClass("CineController2", "Controller")
                  .Native("GetFirstWord")
                  .Native("CharIsNum")
                  .Native("FindAnActor")
                  .Native("Steering")
                  .Event("EndOfMove", [events](UObject*, void*, void*) { ++events->end_of_move; })
                  .StateFunction(
                      "Walking", "EndOfMove",
                      [events](UObject*, void*, void*) { ++events->end_of_move_in_state; })
                  .Event("EndOfSeq", [events](UObject*, void*, void*) { ++events->end_of_seq; })
                  .Event("AvoidObstacle",
                         [events](UObject*, void* parms, void*) {
                           // The parameters of AvoidObstacle arrive as two FVectors laid side by
                           // side; both go to the optional callback, and the count goes up even
                           // when no callback is set.
                           ++events->avoid_obstacle;
                           auto* vectors = static_cast<FVector*>(parms);
                           if (events->on_avoid_obstacle) {
                             events->on_avoid_obstacle(vectors[0], vectors[1]);
                           }
                         })
                  .Event("CineWarn",
                         [events](UObject*, void* parms, void*) {
                           // The single parameter is an actor pointer, so parms is read as
                           // AActor** and the actor is recorded in call order.
                           events->cine_warn.push_back(*static_cast<AActor**>(parms));
                         })
                  .Event("EndOfDial",
                         [events](UObject*, void* parms, void*) {
                           events->end_of_dial.push_back(*static_cast<AActor**>(parms));
                         }))
          .ok());
  // ZADCINE_LIBRARY_PATH is loaded with three package names, Core, Engine and ZADPawn, and a
  // failure stops SetUp with the host's message.
  const engine_host::Status loaded =
      host_.Load(ZADCINE_LIBRARY_PATH, {"Core", "Engine", "ZADPawn"});
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  level_ = static_cast<ULevel*>(host_.Create(ULevel::StaticClass()));
  ASSERT_NE(level_, nullptr);
}

ACineController2* ZADCineTest::NewController(const char* name) {
  auto* controller = static_cast<ACineController2*>(
      level_->SpawnActor(host_.FindClass("CineController2"), MakeName(name), FVector()));
  // The speed scales are set to 1 and every control flag is cleared, so each case starts the
  // controller from the same known state.
  controller->MoveSpeed = 1.f;
  controller->SpeedScale = 1.f;
  controller->AccelScale = 1.f;
  controller->CtrlFlags.Bits = 0;
  return controller;
}

ACine2* ZADCineTest::NewPawn(const FVector& location, ACineController2* controller,
                             const char* name) {
  auto* pawn =
      static_cast<ACine2*>(level_->SpawnActor(host_.FindClass("Cine2"), MakeName(name), location));
  // With a controller, the pawn and the controller point at each other; without one, the pawn
  // stays unpossessed.
  if (controller) {
    controller->Pawn = pawn;
    pawn->Controller = controller;
  }
  return pawn;
}

APositionInfo* ZADCineTest::NewMarker(const char* name, const FVector& location,
                                      float ground_offset) {
  auto* marker = static_cast<APositionInfo*>(
      level_->SpawnActor(host_.FindClass("PositionInfo"), MakeName(name), location));
  marker->GroundOffset = ground_offset;
  return marker;
}

void ZADCineTest::Steer(ACineController2* controller, const FVector& target, float radius,
                        bool no_avoid, bool slow_down) {
  engine_host::ScriptCall call;
  // The arguments are pushed in the order Steering reads them: target, an int of 0, radius,
  // no_avoid, slow_down.
  call.Vector(target).Int(0).Float(radius).Bool(no_avoid).Bool(slow_down);
  call.Call(controller, "Steering");
}

// Looks up an exported symbol of the loaded ZADCine library by name.
void* ZADCineTest::Export(const char* symbol) const { return host_.Symbol("ZADCine", symbol); }
