/*
 * Once play begins, looks up the level's map key in a fixed table of key and code pairs and stores
 * the matching code in MapCode. A level whose key is not in the table leaves MapCode unchanged.
 */
#include "zarn/map_info.h"

namespace {
struct FMapCodeOfKey {
  int32_t MapKey;
  int32_t MapCode;
};
constexpr FMapCodeOfKey kMapCodes[] = {{26, 546}, {55, 21627}, {81, 856}, {106, 4},
                                       {130, 69}, {142, 3589}, {191, 703}};
}  // namespace

IMPLEMENT_NATIVE_CLASS(AMapInfo)

// Every own field's type carries the engine's construction and copy rules.
AMapInfo::AMapInfo() = default;
AMapInfo::AMapInfo(const AMapInfo& Other) = default;
AMapInfo& AMapInfo::operator=(const AMapInfo& Other) = default;

void AMapInfo::PostBeginPlay() {
  AActor::PostBeginPlay();
  const int32_t MapKey = Level->MapKey;
  // The search is linear and stops at the first entry with an equal key.
  for (const FMapCodeOfKey& Entry : kMapCodes) {
    if (Entry.MapKey == MapKey) {
      MapCode = Entry.MapCode;
      return;
    }
  }
}
