// AZARNTriggers: the native mirror of the script class "ZARNTriggers", the
// package's base of trigger actors.
#pragma once

#include <stdint.h>

#include "core/core.h"
#include "core/native_class.h"
#include "core/script_fields.h"
#include "engine/engine.h"
#include "zarn/api.h"

class ZARN_API AZARNTriggers : public ATriggers {
  DECLARE_NATIVE_CLASS(AZARNTriggers, ATriggers)

  AZARNTriggers(const AZARNTriggers& Other);
  AZARNTriggers& operator=(const AZARNTriggers& Other);

  // The bit of TriggerFlags.
  static constexpr uint32_t bTriggerFlag = 1u << 0;

  TBoolWord<0x1> TriggerFlags;
  int32_t TriggerValue;

 protected:
  AZARNTriggers();
};
