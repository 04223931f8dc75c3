// AZARNPawn: the native mirror of the script class "ZARNPawn", the game's
// pawn of this package.
#pragma once

#include <stdint.h>

#include "core/core.h"
#include "core/native_class.h"
#include "core/script_fields.h"
#include "engine/engine.h"
#include "zarn/api.h"

class ZARN_API AZARNPawn : public APawn {
  DECLARE_NATIVE_CLASS(AZARNPawn, APawn)

  AZARNPawn(const AZARNPawn& Other);
  AZARNPawn& operator=(const AZARNPawn& Other);

  // The bits of PawnFlags.
  static constexpr uint32_t bPawnFlag1 = 1u << 0, bPawnFlag2 = 1u << 1;

  int32_t PawnValue1;
  int32_t PawnValue2;
  TBoolWord<0x3> PawnFlags;
  int32_t PawnValue3;
  int32_t PawnValue4;
  FName PawnName;
  int32_t PawnValue5;
  int32_t PawnValue6;

 protected:
  AZARNPawn();
};
