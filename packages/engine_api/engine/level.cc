/*
 * ULevel owns its actors and a list of axis-aligned blocking boxes. SpawnActor constructs an actor
 * under the level, links it back and starts play. Deleting an actor runs AActor::Destroy, which
 * calls RemoveActor. Line checks test the segment against every box and report the earliest entry.
 * Tick moves pawns by capped acceleration, stopping them short of a hit, then ticks each actor
 * still in the level.
 */
#include "engine/level.h"

#include "core/class_definition.h"
#include "engine/actor.h"
#include "engine/info.h"
#include "engine/pawn.h"

DEFINE_ENGINE_CLASS(ULevel, UObject, "Level", "Engine")

namespace {

// A walking pawn stops this far before the geometry it runs into, so that it
// never starts a step inside it.
constexpr float kContactGap = 0.1f;

float Axis(const FVector& V, int A) { return A == 0 ? V.X : (A == 1 ? V.Y : V.Z); }

FVector AxisNormal(int A, float Sign) {
  return FVector(A == 0 ? Sign : 0.f, A == 1 ? Sign : 0.f, A == 2 ? Sign : 0.f);
}

// Where the segment Start + T * Delta (T in 0..1) enters the box, if it does.
// A segment that starts inside the box does not hit it.
bool EnterBox(const FVector& Min, const FVector& Max, const FVector& Start, const FVector& Delta,
              float& HitTime, FVector& HitNormal) {
  // Enter and Exit narrow the segment's parameter range to the part inside all three slabs.
  float Enter = 0.f, Exit = 1.f;
  int EnterAxis = -1;
  float EnterSign = 0.f;
  for (int A = 0; A < 3; A++) {
    const float S = Axis(Start, A), D = Axis(Delta, A), Lo = Axis(Min, A), Hi = Axis(Max, A);
    // A segment parallel to this axis can only hit if it already lies within the slab.
    if (D == 0.f) {
      if (S < Lo || S > Hi) return false;
      continue;
    }
    // Start.X 0, Delta.X 10, box 2..4 gives T1 0.2 and T2 0.4, entering the low face. From X 5
    // with Delta.X -10 the times swap to 0.1 and 0.3, entering the high face with Sign +1.
    float T1 = (Lo - S) / D, T2 = (Hi - S) / D;
    float Sign = -1.f;  // entering through the low face: the normal points down the axis
    if (T1 > T2) {
      const float Nearer = T2;
      T2 = T1;
      T1 = Nearer;
      Sign = 1.f;
    }
    // A start inside the slab gives a negative T1 that never raises Enter. When every slab is like
    // that, EnterAxis stays -1 and the box is not hit. On equal times the later axis wins.
    if (T1 >= Enter) {
      Enter = T1;
      EnterAxis = A;
      EnterSign = Sign;
    }
    if (T2 < Exit) Exit = T2;
    // Exit starts at 1, so an entry beyond the segment's end also fails here.
    if (Enter > Exit) return false;
  }
  if (EnterAxis < 0) return false;
  HitTime = Enter;
  HitNormal = AxisNormal(EnterAxis, EnterSign);
  return true;
}

void MovePawn(ULevel& Level, APawn& Pawn, float DeltaSeconds) {
  // Acceleration is added to velocity, then speed is capped at GroundSpeed, keeping direction:
  // speed 600 with GroundSpeed 440 scales velocity by 440/600. Zero acceleration stops the pawn
  // dead.
  if (Pawn.Acceleration.SizeSquared() > 0.f) {
    Pawn.Velocity += Pawn.Acceleration * DeltaSeconds;
    const float Speed = Pawn.Velocity.Size();
    if (Speed > Pawn.GroundSpeed) {
      Pawn.Velocity = Speed > 0.f ? Pawn.Velocity * (Pawn.GroundSpeed / Speed) : FVector();
    }
  } else {
    Pawn.Velocity = FVector();
  }
  const FVector Delta = Pawn.Velocity * DeltaSeconds;
  if (Delta.SizeSquared() == 0.f) return;
  const FVector End = Pawn.Location + Delta;
  FCheckResult Hit;
  // The pawn is traced as a point along its whole step.
  if (!Level.SingleLineCheck(Hit, &Pawn, Pawn.Location, End, TRACE_World, FVector(), 0)) {
    Pawn.Location = End;
    return;
  }
  const float Length = Delta.Size();
  float Back = 0.f;
  // Delta length 10 hitting at Time 0.5 gives Back 0.01 and Travel 0.49, so the pawn moves 4.9 and
  // stops 0.1 short. A step shorter than the gap gives Back 1, and Travel is clamped so the pawn
  // never moves backward.
  if (Length > 0.f) Back = kContactGap / Length < 1.f ? kContactGap / Length : 1.f;
  const float Travel = Hit.Time - Back;
  Pawn.Location = Pawn.Location + Delta * (Travel > 0.f ? Travel : 0.f);
  Pawn.Velocity = FVector();
}

}  // namespace

ULevel::ULevel() {
  // With LevelInfo null, SpawnActor makes the new ALevelInfo its own Level.
  LevelInfo = nullptr;
  LevelInfo = static_cast<ALevelInfo*>(SpawnActor(ALevelInfo::StaticClass(), NAME_None, FVector()));
}

ULevel::~ULevel() { ConditionalDestroy(); }

void ULevel::Destroy() {
  while (Actors.Num() > 0) {
    AActor* Actor = Actors[Actors.Num() - 1];
    Actors.Remove(Actors.Num() - 1);
    // Clearing XLevel first keeps the actor's Destroy from calling RemoveActor on the list being
    // emptied.
    Actor->XLevel = nullptr;
    delete Actor;
  }
  LevelInfo = nullptr;
  Geometry.Empty();
  UObject::Destroy();
}

bool ULevel::SingleLineCheck(FCheckResult& Hit, AActor*, const FVector& Start, const FVector& End,
                             uint32_t TraceFlags, const FVector&, int32_t) {
  // No hit is reported unless the flags ask for level geometry. The actor and extent parameters
  // are ignored.
  if (!(TraceFlags & (TRACE_Level | TRACE_LevelGeometry))) return false;
  const FVector Delta = End - Start;
  bool Found = false;
  // Entry times never exceed 1, so any hit beats 2. A later box replaces the best only with a
  // strictly earlier entry.
  float BestTime = 2.f;
  FVector BestNormal{};
  for (const FBlockingBox& Box : Geometry) {
    float Time;
    FVector Normal{};
    if (EnterBox(Box.Min, Box.Max, Start, Delta, Time, Normal) && Time < BestTime) {
      Found = true;
      BestTime = Time;
      BestNormal = Normal;
    }
  }
  if (!Found) return false;
  // Geometry hits are reported against LevelInfo, which is null once it has left the level.
  Hit.Actor = LevelInfo;
  Hit.Time = BestTime;
  Hit.Location = Start + Delta * BestTime;
  Hit.Normal = BestNormal;
  return true;
}

void ULevel::AddBlockingBox(const FVector& Min, const FVector& Max) {
  Geometry.AddItem(FBlockingBox{Min, Max});
}

AActor* ULevel::SpawnActor(UClass* ActorClass, FName ActorName, const FVector& Location,
                           const FRotator& Rotation) {
  // A missing or non-actor class returns null without constructing anything.
  if (!ActorClass || !ActorClass->IsChildOf(AActor::StaticClass())) return nullptr;
  auto* Actor = static_cast<AActor*>(StaticConstructObject(ActorClass, this, ActorName));
  Actor->XLevel = this;
  Actor->Level = LevelInfo ? LevelInfo : static_cast<ALevelInfo*>(Actor);
  Actor->Location = Location;
  Actor->Rotation = Rotation;
  Actors.AddItem(Actor);
  // The event runs once the actor is in Actors and placed.
  Actor->PostBeginPlay();
  return Actor;
}

void ULevel::DestroyActor(AActor* Actor) {
  // Actors of other levels are left alone. Deleting one of ours takes it out of Actors through its
  // Destroy.
  if (Actor && Actor->XLevel == this) delete Actor;
}

void ULevel::RemoveActor(AActor* Actor) {
  // Clearing LevelInfo keeps line checks and later spawns from using the removed info actor.
  if (Actor == LevelInfo) LevelInfo = nullptr;
  for (int32_t i = 0; i < Actors.Num(); i++) {
    if (Actors[i] == Actor) {
      // Only the first match is removed; SpawnActor adds each actor once.
      Actors.Remove(i);
      return;
    }
  }
}

bool ULevel::Contains(const AActor* Actor) const {
  for (const AActor* Member : Actors) {
    if (Member == Actor) return true;
  }
  return false;
}

void ULevel::Tick(float DeltaSeconds) {
  // Actors may leave the level while it ticks; work on a snapshot.
  const TArray<AActor*> Snapshot(Actors);
  for (AActor* Actor : Snapshot) {
    // Skips actors that earlier ticks in this loop removed from the level.
    if (!Contains(Actor)) continue;
    // A pawn moves before its own Tick runs.
    if (Actor->IsA(APawn::StaticClass()))
      MovePawn(*this, *static_cast<APawn*>(Actor), DeltaSeconds);
    Actor->Tick(DeltaSeconds);
  }
}
