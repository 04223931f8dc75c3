/*
 * A mesh gives each actor at most one instance, created on first request from the class
 * InstanceClass names and constructed with the actor as its outer. Destroying an instance clears
 * the owner's pointer back to it. A skeletal instance keeps a fixed array of animation channels:
 * PlayAnim resets a channel and the getters read it. Tick advances frames using the owner's
 * skeletal mesh's sequence lengths, wrapping looped channels and stopping the rest, with an
 * optional AnimEnd event.
 */
#include "engine/mesh.h"

#include <math.h>

#include "core/class_definition.h"
#include "engine/actor.h"

DEFINE_ENGINE_CLASS(UMeshInstance, UObject, "MeshInstance", "Engine")
DEFINE_ENGINE_CLASS(UMesh, UObject, "Mesh", "Engine")
DEFINE_ENGINE_CLASS(USkeletalMesh, UMesh, "SkeletalMesh", "Engine")
DEFINE_ENGINE_CLASS(USkeletalMeshInstance, UMeshInstance, "SkeletalMeshInstance", "Engine")

namespace {
// Frames per second of a sequence played at rate 1.
constexpr float kFramesPerSecond = 30.f;
}  // namespace

UMeshInstance::UMeshInstance() { Owner = nullptr; }

UMeshInstance::~UMeshInstance() { ConditionalDestroy(); }

void UMeshInstance::Tick(float) {}

void UMeshInstance::Destroy() {
  // The owner's pointer is cleared only while it still points here, so an owner already holding
  // another instance or null keeps that value.
  if (Owner && Owner->MeshInstance == this) Owner->MeshInstance = nullptr;
  Owner = nullptr;
  UObject::Destroy();
}

UMesh::UMesh() = default;

UMeshInstance* UMesh::MeshGetInstance(AActor* Owner) {
  if (!Owner) return nullptr;
  // An existing instance is returned as is; InstanceClass is consulted only on the first request.
  if (Owner->MeshInstance) return Owner->MeshInstance;
  auto* Instance =
      static_cast<UMeshInstance*>(StaticConstructObject(InstanceClass(), Owner, NAME_None));
  Instance->Owner = Owner;
  Owner->MeshInstance = Instance;
  return Instance;
}

UClass* UMesh::InstanceClass() { return UMeshInstance::StaticClass(); }

USkeletalMesh::USkeletalMesh() = default;

USkeletalMesh::~USkeletalMesh() { ConditionalDestroy(); }

void USkeletalMesh::AddSequence(FName Sequence, float NumFrames) {
  Sequences.AddItem(FSequence{Sequence, NumFrames});
}

float USkeletalMesh::GetSequenceLength(FName Sequence) const {
  for (const FSequence& Known : Sequences) {
    // The first sequence with that name wins. An unknown name gives 0, which Tick treats as having
    // no end.
    if (Known.Name == Sequence) return Known.NumFrames;
  }
  return 0.f;
}

UClass* USkeletalMesh::InstanceClass() { return USkeletalMeshInstance::StaticClass(); }

USkeletalMeshInstance::USkeletalMeshInstance() = default;

const USkeletalMeshInstance::FChannel* USkeletalMeshInstance::Find(int32_t Channel) const {
  // Channels 0 to kMaxAnimChannels − 1 are valid. For others, the setters do nothing and the
  // getters return None, zero or false.
  return Channel >= 0 && Channel < kMaxAnimChannels ? &Channels[Channel] : nullptr;
}

bool USkeletalMeshInstance::PlayAnim(int32_t Channel, FName Sequence, float Rate, float TweenTime,
                                     int32_t Loop) {
  // An out-of-range channel returns false. A valid one restarts at frame 0 with full blend.
  if (!Find(Channel)) return false;
  FChannel& Played = Channels[Channel];
  Played.Sequence = Sequence;
  Played.Rate = Rate;
  Played.Frame = 0.f;
  Played.BlendAlpha = 1.f;
  Played.TweenTime = TweenTime;
  Played.bLoop = Loop != 0;
  return true;
}

void USkeletalMeshInstance::EnableChannelNotify(int32_t Channel, int32_t Switch) {
  if (Find(Channel)) Channels[Channel].bNotifyEnd = Switch != 0;
}

void USkeletalMeshInstance::SetBlendAlpha(int32_t Channel, float Alpha) {
  if (Find(Channel)) Channels[Channel].BlendAlpha = Alpha;
}

FName USkeletalMeshInstance::GetAnimSequence(int32_t Channel) const {
  const FChannel* Found = Find(Channel);
  return Found ? Found->Sequence : FName(NAME_None);
}

float USkeletalMeshInstance::GetAnimFrame(int32_t Channel) const {
  const FChannel* Found = Find(Channel);
  return Found ? Found->Frame : 0.f;
}

float USkeletalMeshInstance::GetAnimRate(int32_t Channel) const {
  const FChannel* Found = Find(Channel);
  return Found ? Found->Rate : 0.f;
}

float USkeletalMeshInstance::GetBlendAlpha(int32_t Channel) const {
  const FChannel* Found = Find(Channel);
  return Found ? Found->BlendAlpha : 0.f;
}

float USkeletalMeshInstance::GetTweenTime(int32_t Channel) const {
  const FChannel* Found = Find(Channel);
  return Found ? Found->TweenTime : 0.f;
}

bool USkeletalMeshInstance::IsAnimLooping(int32_t Channel) const {
  const FChannel* Found = Find(Channel);
  return Found && Found->bLoop;
}

bool USkeletalMeshInstance::IsChannelNotifyEnabled(int32_t Channel) const {
  const FChannel* Found = Find(Channel);
  return Found && Found->bNotifyEnd;
}

void USkeletalMeshInstance::Tick(float DeltaSeconds) {
  // The mesh is re-read each tick. With no owner or a non-skeletal mesh, every length is 0.
  const auto* Mesh = Owner && Owner->Mesh && Owner->Mesh->IsA(USkeletalMesh::StaticClass())
                         ? static_cast<const USkeletalMesh*>(Owner->Mesh)
                         : nullptr;
  for (int32_t Channel = 0; Channel < kMaxAnimChannels; Channel++) {
    FChannel& Playing = Channels[Channel];
    // Channels with no sequence or a rate of 0 or less do not advance, which covers channels that
    // have finished.
    if (Playing.Sequence == NAME_None || Playing.Rate <= 0.f) continue;
    const float Length = Mesh ? Mesh->GetSequenceLength(Playing.Sequence) : 0.f;
    // Rate 1 over 0.5 seconds advances 15 frames.
    Playing.Frame += Playing.Rate * DeltaSeconds * kFramesPerSecond;
    // A length of 0 lets the frame grow without wrapping or ending.
    if (Length <= 0.f || Playing.Frame < Length) continue;
    if (Playing.bLoop) {
      // Length 20 and frame 23 wrap to frame 3.
      Playing.Frame = fmodf(Playing.Frame, Length);
    } else {
      Playing.Frame = Length;
      // Setting Rate to 0 means later ticks skip this channel, so the end notify fires only once.
      Playing.Rate = 0.f;
      // Owner is non-null here, because a positive Length needs Mesh, which needs Owner.
      if (Playing.bNotifyEnd) Owner->eventAnimEnd(Channel);
    }
  }
}
