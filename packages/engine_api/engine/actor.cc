/*
 * AActor's copy operations copy its fields but never the mesh instance: a copy starts with none,
 * and assignment keeps the target's own. PlayAnim gets the instance from the mesh on demand and
 * forwards to it only when it is skeletal. Tick forwards to any instance. Destroy leaves the level
 * and deletes the instance before the base destroy step. Script events are looked up by name and
 * run through ProcessEvent.
 */
#include "engine/actor.h"

#include <string.h>

#include "core/class_definition.h"
#include "engine/engine_names.h"
#include "engine/level.h"
#include "engine/mesh.h"

DEFINE_ENGINE_CLASS(AActor, UObject, "Actor", "Engine")

AActor::AActor() {}  // NOLINT: fields keep what the allocation wrote

AActor::AActor(const AActor& Other) : UObject(Other) {
  CopyActorFields(Other);
  // A copy gets an instance of its own only when PlayAnim asks the mesh, which then sets this
  // actor as its Owner.
  MeshInstance = nullptr;
}

AActor& AActor::operator=(const AActor& Other) {
  UObject::operator=(Other);
  // Saves this actor's own instance across the field copy.
  UMeshInstance* OwnInstance = MeshInstance;
  CopyActorFields(Other);
  MeshInstance = OwnInstance;
  return *this;
}

void AActor::CopyActorFields(const AActor& Other) {
  Location = Other.Location;
  Rotation = Other.Rotation;
  Velocity = Other.Velocity;
  XLevel = Other.XLevel;
  Mesh = Other.Mesh;
  bBegunPlay = Other.bBegunPlay;
  memcpy(ReservedA, Other.ReservedA, sizeof(ReservedA));
  Level = Other.Level;
  memcpy(ReservedB, Other.ReservedB, sizeof(ReservedB));
  DrawScale = Other.DrawScale;
  memcpy(ReservedC, Other.ReservedC, sizeof(ReservedC));
}

AActor::~AActor() { ConditionalDestroy(); }

int32_t AActor::MyStaticSize() { return sizeof(AActor); }

void AActor::PostBeginPlay() {
  bBegunPlay = 1;
  // The event is optional: without a script definition FindFunction gives null and nothing runs.
  if (UFunction* Event = FindFunction(EngineEventName("PostBeginPlay"))) {
    ProcessEvent(Event, nullptr);
  }
}

void AActor::PostEditChange() {
  UObject::PostEditChange();
  if (UFunction* Event = FindFunction(EngineEventName("PostEditChange"))) {
    ProcessEvent(Event, nullptr);
  }
}

void AActor::PlayAnim(int32_t Channel, FName Sequence, float Rate, float TweenTime, int32_t Loop) {
  if (!Mesh) return;
  // The result is not needed, because MeshGetInstance stores the instance in MeshInstance itself.
  Mesh->MeshGetInstance(this);
  if (MeshInstance && MeshInstance->IsA(USkeletalMeshInstance::StaticClass())) {
    static_cast<USkeletalMeshInstance*>(MeshInstance)
        ->PlayAnim(Channel, Sequence, Rate, TweenTime, Loop);
  }
}

void AActor::Tick(float DeltaSeconds) {
  if (MeshInstance) MeshInstance->Tick(DeltaSeconds);
}

void AActor::Destroy() {
  if (XLevel) XLevel->RemoveActor(this);
  if (MeshInstance) {
    UMeshInstance* Instance = MeshInstance;
    // Clearing the field before delete means the actor never points at an instance that is being
    // destroyed.
    MeshInstance = nullptr;
    delete Instance;
  }
  UObject::Destroy();
}

void AActor::eventAnimEnd(int32_t Channel) {
  // Unlike the optional events, a missing AnimEnd is fatal. Channel's address serves as the
  // parameter block.
  ProcessEvent(FindFunctionChecked(EngineEventName("AnimEnd")), &Channel);
}
