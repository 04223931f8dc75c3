/*
 * Defines the Pawn engine class: the class macro names it with AActor as parent, copying is
 * default and destruction goes through ConditionalDestroy. It also fades skeletal blend channels
 * toward zero and raises the script event ChangeAnimation.
 */
#include "engine/pawn.h"

#include "core/class_definition.h"
#include "engine/engine_names.h"
#include "engine/mesh.h"

DEFINE_ENGINE_CLASS(APawn, AActor, "Pawn", "Engine")

APawn::APawn() {}  // NOLINT: fields keep what the allocation wrote
APawn::APawn(const APawn& Other) = default;
APawn& APawn::operator=(const APawn& Other) = default;
APawn::~APawn() { ConditionalDestroy(); }
int32_t APawn::MyStaticSize() { return sizeof(APawn); }

// Lowers the blend alpha of channels First through Last (both included) by Step and clamps at
// zero, so alpha 0.3 with Step 0.5 becomes 0. Nothing happens without a skeletal mesh instance, or
// when First exceeds Last.
void APawn::ZeroMovementAlpha(int32_t First, int32_t Last, float Step) {
  if (!MeshInstance || !MeshInstance->IsA(USkeletalMeshInstance::StaticClass())) return;
  auto* Instance = static_cast<USkeletalMeshInstance*>(MeshInstance);
  for (int32_t Channel = First; Channel <= Last; Channel++) {
    const float Faded = Instance->GetBlendAlpha(Channel) - Step;
    Instance->SetBlendAlpha(Channel, Faded > 0.f ? Faded : 0.f);
  }
}

void APawn::eventChangeAnimation() {
  ProcessEvent(FindFunctionChecked(EngineEventName("ChangeAnimation")), nullptr);
}
