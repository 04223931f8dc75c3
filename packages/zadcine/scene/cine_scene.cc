/*
 * Plays a short cinematic through the built ZADCine library inside a package host and records what
 * happens. Director declares the three script classes with their natives and answers their script
 * events itself. Play then builds a floor, step and wall, drops five PositionInfo markers with
 * AutoPosition, spawns the controller and its Cine2 pawn, and carries out each SceneScript line.
 * MOVETO lines are parsed through the natives GetFirstWord, CharIsNum and FindAnActor, then driven
 * by calling Steering until the EndOfMove handler flags arrival; TURN lines call OnTheSpotRotation
 * while the yaw steps toward its goal. Samples of the pawn's state go into the caller's
 * SceneRecord, which RunCinematicScene resets and then gives the captured log.
 */
#include "cine_scene.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "host/log_recorder.h"
#include "host/package_host.h"
#include "host/script_call.h"
#include "host/std_copies.h"
#include "zadcine/cine2.h"
#include "zadcine/cinematics.h"
#include "zadcine/position_info.h"

namespace cine_scene {
namespace {

using engine_host::ScriptCall;
using engine_host::ScriptClass;
using platform::Status;

// Yaw takes 65536 units per full turn, so 32768 per pi radians; a quarter turn, pi/2, comes to
// 16384.
constexpr float kPi = 3.14159265f;
constexpr float kYawUnitsPerRadian = 32768.f / kPi;
// The pawn's centre stands this high above the ground it walks on.
constexpr float kPawnHeight = 44.f;
constexpr float kArrivalRadius = 12.f;
// How far ahead the AvoidObstacle handler looks, and how it searches for a
// free direction: turning right and left in growing steps of 15 degrees.
constexpr float kLookAhead = 200.f;
// 15 degrees per step; with eleven steps each side the search reaches 165 degrees to the right and
// to the left.
constexpr float kFeelerStep = kPi / 12.f;
constexpr int kFeelers = 11;
// Yaw units the pawn turns per tick when turning on the spot.
constexpr int kTurnPerTick = 200;

struct MarkerPlan {
  int number;
  float x, y;
};
// Each marker is named PositionInfo<number> and dropped from kMarkerDropHeight above its x, y;
// markers 4 and 5 lie over the step, and the straight way from marker 2 to marker 3 crosses the
// wall.
constexpr MarkerPlan kMarkers[] = {
    {1, 150.f, 0.f}, {2, 430.f, -80.f}, {3, 840.f, 0.f}, {4, 1150.f, 280.f}, {5, 1220.f, -240.f}};
constexpr float kMarkerDropHeight = 400.f;

FVector Flat(const FVector& v) { return FVector(v.X, v.Y, 0.f); }
float Length(const FVector& v) { return std::sqrt(v.SizeSquared()); }
// Turned to the right (yaw grows from X towards Y) by `angle` radians.
FVector TurnRight(const FVector& v, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return FVector(v.X * c - v.Y * s, v.X * s + v.Y * c, v.Z);
}

// The controller's script, as the script package would write it.
class Director {
 public:
  Director(SceneRecord& record, const SceneOptions& options) : record_(record), options_(options) {}

  engine_host::Status Declare(engine_host::PackageHost& host) {
    // EndOfSeq, CineWarn and EndOfDial get empty handlers because raising an event whose script
    // class lacks the handler is a fatal engine error.
    const FScriptBody nothing = [](UObject*, void*, void*) {};
    engine_host::Status status =
        host.Declare(ScriptClass("PositionInfo", "Info").Native("AutoPosition"));
    if (!status.ok()) return status;
    status = host.Declare(
        ScriptClass("Cine2", "BaseSoldier")
            .Native("OnTheSpotRotation")
            .Event("ChangeAnimation", [this](UObject*, void*, void*) { ChangeAnimation(); }));
    if (!status.ok()) return status;
    return host.Declare(ScriptClass("CineController2", "Controller")
                            .Native("GetFirstWord")
                            .Native("CharIsNum")
                            .Native("FindAnActor")
                            .Native("Steering")
                            .Event("EndOfMove", [this](UObject*, void*, void*) { EndOfMove(); })
                            .Event("AvoidObstacle",
                                   [this](UObject*, void* parms, void*) {
                                     // The event's parameters are the target followed by the move
                                     // acceleration; writing through the second vector is how the
                                     // handler's change reaches the native that raised the event.
                                     auto* vectors = static_cast<FVector*>(parms);
                                     AvoidObstacle(vectors[0], vectors[1]);
                                   })
                            .Event("EndOfSeq", nothing)
                            .Event("CineWarn", nothing)
                            .Event("EndOfDial", nothing));
  }

  Status Play(engine_host::PackageHost& host) {
    level_ = static_cast<ULevel*>(host.Create(ULevel::StaticClass()));
    BuildLevel();
    for (const MarkerPlan& plan : kMarkers) {
      const std::string name = "PositionInfo" + std::to_string(plan.number);
      const FVector from(plan.x, plan.y, kMarkerDropHeight);
      auto* marker = static_cast<APositionInfo*>(
          level_->SpawnActor(host.FindClass("PositionInfo"), FName(name.c_str(), FNAME_Add), from));
      marker->GroundOffset = kPawnHeight;
      ScriptCall call;
      call.Call(marker, "AutoPosition");
      record_.markers.push_back({plan.number, from, marker->Location});
    }

    controller_ = static_cast<ACineController2*>(level_->SpawnActor(
        host.FindClass("CineController2"), FName("Director", FNAME_Add), FVector()));
    pawn_ = static_cast<ACine2*>(level_->SpawnActor(
        host.FindClass("Cine2"), FName("Actor1", FNAME_Add), FVector(0.f, 0.f, kPawnHeight)));
    // Turn and TurnStep serve as the pawn's turn animations for OnTheSpotRotation; Walk is what
    // ChangeAnimation plays. Adding them here also creates the names the later FNAME_Find lookups
    // rely on.
    auto* mesh = static_cast<USkeletalMesh*>(host.Create(USkeletalMesh::StaticClass()));
    mesh->AddSequence(FName("Turn", FNAME_Add), 30.f);
    mesh->AddSequence(FName("TurnStep", FNAME_Add), 30.f);
    mesh->AddSequence(FName("Walk", FNAME_Add), 30.f);
    pawn_->Mesh = mesh;
    pawn_->TurnAnim = FName("Turn", FNAME_Find);
    pawn_->TurnCompanionAnim = FName("TurnStep", FNAME_Find);
    // Linked both ways: controller natives reach the pawn through Pawn, and IsTargetReached
    // asserts that a pawn is set.
    controller_->Pawn = pawn_;
    pawn_->Controller = controller_;
    controller_->MoveSpeed = 300.f;
    controller_->SpeedScale = 1.f;
    controller_->AccelScale = 4.f;
    controller_->CtrlFlags.Bits = 0;

    // The pawn's script prepares its turn channels when it enters the scene.
    ScriptCall prepare;
    prepare.Call(pawn_, "OnTheSpotRotation");
    Sample("");
    for (const std::string& line : SceneScript()) {
      record_.commands.push_back(line);
      // The first failing command ends the scene; the record keeps the samples taken so far.
      const Status status = Carry(line);
      if (!status.ok()) return status;
    }
    return Status::Ok();
  }

 private:
  void BuildLevel() {
    // Floor top at height 0; the step raises x 1000 to 1400 by 24; the wall, 30 thick and 200
    // high, spans y -420 to 100, leaving a way round on its positive-y side.
    const SceneBox boxes[] = {
        {FVector(-200.f, -500.f, -50.f), FVector(1400.f, 500.f, 0.f), "floor"},
        {FVector(1000.f, -500.f, 0.f), FVector(1400.f, 500.f, 24.f), "step"},
        {FVector(600.f, -420.f, 0.f), FVector(630.f, 100.f, 200.f), "wall"},
    };
    for (const SceneBox& box : boxes) {
      level_->AddBlockingBox(box.min, box.max);
      record_.boxes.push_back(box);
    }
  }

  // The first word of `text` through the native GetFirstWord; `text` keeps
  // the rest.
  std::string TakeWord(std::string& text) {
    ScriptCall call;
    // The text goes in as a local string variable the native rewrites to the remainder; reading it
    // back after the call is what advances text.
    FString& variable = call.LocalString(text.c_str());
    FString word;
    call.Call(controller_, "GetFirstWord", &word);
    text = *variable;
    return *word;
  }
  bool IsNumber(const std::string& word) {
    ScriptCall call;
    call.LocalString(word.c_str());
    uint32_t result = 0;
    call.Call(controller_, "CharIsNum", &result);
    return result != 0;
  }
  AActor* Find(const std::string& word) {
    ScriptCall call;
    call.String(word.c_str());
    AActor* found = nullptr;
    call.Call(controller_, "FindAnActor", &found);
    return found;
  }

  Status Carry(const std::string& line) {
    std::string rest = line;
    const std::string command = TakeWord(rest);
    const std::string argument = TakeWord(rest);
    if (command == "MOVETO") {
      AActor* target = IsNumber(argument) ? Find(argument) : nullptr;
      if (!target) return Status::Error("no marker " + argument);
      return MoveTo(target, line);
    }
    if (command == "TURN") return Turn(std::stoi(argument), line);
    return Status::Error("unknown command " + command);
  }

  Status MoveTo(AActor* target, const std::string& line) {
    const FVector direction = Flat(target->Location - pawn_->Location);
    controller_->MoveDirection = direction * (1.f / Length(direction));
    target_ = target->Location;
    arrived_ = false;
    // Steering runs before each tick, so arrival is checked at the pose the previous tick
    // produced; the loop ends only when EndOfMove sets arrived_.
    for (;;) {
      ScriptCall call;
      call.Vector(target_).Int(0).Float(kArrivalRadius).Bool(false).Bool(true);
      call.Call(controller_, "Steering");
      if (arrived_) break;
      // ticks_ is never reset, so max_ticks bounds the whole scene, not one command.
      if (ticks_ >= options_.max_ticks) return Status::Error("the pawn did not arrive: " + line);
      level_->Tick(options_.tick_seconds);
      // Below 1 unit per second the yaw keeps its last value; otherwise the pawn faces its travel:
      // velocity (0, 300, 0) gives atan2 = pi/2 and a yaw of 16384.
      if (Length(Flat(pawn_->Velocity)) > 1.f) {
        pawn_->Rotation.Yaw = static_cast<int>(
            std::lround(std::atan2(pawn_->Velocity.Y, pawn_->Velocity.X) * kYawUnitsPerRadian));
      }
      Sample(line);
    }
    Sample(line);
    return Status::Ok();
  }

  // Turns right on the spot by `degrees`, calling OnTheSpotRotation every
  // tick, and once more after the turn so that the animation fades.
  Status Turn(int degrees, const std::string& line) {
    // Integer yaw units, multiplied before dividing: TURN 150 adds 150 * 65536 / 360 = 27306.
    const int goal = pawn_->Rotation.Yaw + degrees * 65536 / 360;
    for (;;) {
      ScriptCall call;
      call.Call(pawn_, "OnTheSpotRotation");
      if (pawn_->Rotation.Yaw >= goal) break;
      if (ticks_ >= options_.max_ticks) return Status::Error("the turn did not end: " + line);
      // Clamped so the final step lands on goal exactly: 27306 units take 136 steps of 200 and one
      // of 106.
      pawn_->Rotation.Yaw = std::min(goal, pawn_->Rotation.Yaw + kTurnPerTick);
      level_->Tick(options_.tick_seconds);
      Sample(line);
    }
    return Status::Ok();
  }

  void EndOfMove() {
    // Stopping is the script's part.
    arrived_ = true;
    ++record_.end_of_move;
    pawn_->Acceleration = FVector(0.f, 0.f, 0.f);
    pawn_->Velocity = FVector(0.f, 0.f, 0.f);
  }

  // The pawn's script: walking plays the walk animation on the turn channel.
  void ChangeAnimation() {
    // Starts the walk on channel 2 only when that channel is not already playing it, so repeated
    // events do not restart it; without a mesh instance it does nothing.
    const FName walk("Walk", FNAME_Find);
    auto* instance = static_cast<USkeletalMeshInstance*>(pawn_->MeshInstance);
    if (instance && instance->GetAnimSequence(2) != walk) pawn_->PlayAnim(2, walk, 1.f, 0.1f, 1);
  }

  // Looks ahead along the acceleration; when the way is blocked, turns right
  // and left by growing angles until a free direction is found and
  // accelerates that way.
  void AvoidObstacle(const FVector& /*target*/, FVector& move_accel) {
    ++record_.avoid_obstacle;
    const FVector flat = Flat(move_accel);
    const float strength = Length(flat);
    if (strength == 0.f) return;
    const FVector ahead = flat * (1.f / strength);
    // Feeler 0 looks straight ahead; odd feelers turn right and even ones left by (feeler + 1) / 2
    // steps, so feeler 1 is +15 degrees, 2 is -15 and 22 is -165.
    for (int feeler = 0; feeler <= 2 * kFeelers; feeler++) {
      const float side = feeler % 2 ? 1.f : -1.f;
      const FVector way =
          TurnRight(ahead, side * static_cast<float>((feeler + 1) / 2) * kFeelerStep);
      FCheckResult hit;
      // A direction counts as free when the line check over kLookAhead from the pawn's centre
      // returns false.
      if (!level_->SingleLineCheck(hit, pawn_, pawn_->Location, pawn_->Location + way * kLookAhead,
                                   TRACE_World, FVector(0.f, 0.f, 0.f), 0)) {
        // A free way straight ahead leaves the acceleration unchanged; if all 23 directions are
        // blocked it is also left unchanged.
        if (feeler == 0) return;
        move_accel = FVector(way.X * strength, way.Y * strength, move_accel.Z);
        ++record_.bent_round_wall;
        return;
      }
    }
  }

  // ticks_ counts samples, including the extra ones at the start and after each move, so the
  // recorded time advances by tick_seconds per sample.
  void Sample(const std::string& command) {
    record_.samples.push_back({ticks_, static_cast<float>(ticks_) * options_.tick_seconds,
                               pawn_->Location, Length(pawn_->Velocity), pawn_->GroundSpeed,
                               pawn_->Rotation.Yaw, command});
    ++ticks_;
  }

  SceneRecord& record_;
  const SceneOptions& options_;
  ULevel* level_ = nullptr;
  ACineController2* controller_ = nullptr;
  ACine2* pawn_ = nullptr;
  FVector target_{0.f, 0.f, 0.f};
  bool arrived_ = false;
  int ticks_ = 0;
};

// Declarations must precede loading. The optional zarn library loads first with only Core and
// Engine, and ZADCine loads after it with ZADPawn among its dependencies.
Status PlayScene(const SceneOptions& options, SceneRecord& record) {
  Director director(record, options);
  engine_host::PackageHost host;
  engine_host::Status status = director.Declare(host);
  if (!status.ok()) return Status::Error(status.message());
  if (!options.zarn_library.empty()) {
    status = host.Load(options.zarn_library.c_str(), {"Core", "Engine"});
    if (!status.ok()) return Status::Error(status.message());
    record.zarn_loaded = true;
  }
  status = host.Load(options.zadcine_library.c_str(), {"Core", "Engine", "ZADPawn"});
  if (!status.ok()) return Status::Error(status.message());
  return director.Play(host);
}

}  // namespace

const std::vector<std::string>& SceneScript() {
  static const std::vector<std::string> script = {
      "MOVETO 1", "MOVETO  2", "MOVETO 3", "MOVETO 4", "MOVETO 5", "TURN 150",
  };
  return script;
}

Status RunCinematicScene(const SceneOptions& options, SceneRecord& record) {
  // Reset first, so a reused record holds only this run; the log is attached whether the scene
  // succeeded or not.
  record = SceneRecord();
  engine_host::LogRecorder log;
  const Status status = PlayScene(options, record);
  record.log = engine_host::ToStrings(log.lines);
  return status;
}

}  // namespace cine_scene
