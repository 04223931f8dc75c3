// Zarn as the engine finds it, the growth of a blood flow worked out apart
// from the code, and the boolean words of its classes: shared by the
// package's tests and the case runner.
#pragma once

#include <stdint.h>

#include "host/binding_rows.h"
#include "zarn/blood_flow.h"
#include "zarn/cwnd_sfx_trigger.h"
#include "zarn/map_info.h"
#include "zarn/zarn_pawn.h"
#include "zarn/zarn_triggers.h"

// In the order the library builds them.
inline constexpr engine_host::NativeClassRow kZarnClasses[] = {
    {"ABloodFlow", "BloodFlow", "Projector", 0, sizeof(ABloodFlow)},
    {"ACWndSFXTrigger", "CWndSFXTrigger", "ZARNTriggers", 0, sizeof(ACWndSFXTrigger)},
    {"AMapInfo", "MapInfo", "Info", 0, sizeof(AMapInfo)},
    {"AZARNTriggers", "ZARNTriggers", "Triggers", 0, sizeof(AZARNTriggers)},
    {"AZARNPawn", "ZARNPawn", "Pawn", 0, sizeof(AZARNPawn)},
};

inline constexpr engine_host::NativeRow kZarnNatives[] = {
    {"BloodFlow", "GrowBloodFlow", "intABloodFlowexecGrowBloodFlow", 604},
};

struct GrowthCase {
  uint32_t start_bits;  // DrawScale before the call
  float amount;
  uint32_t end_bits;  // DrawScale after it, exactly
  uint32_t beyond_final_size;
};
// Worked out in IEEE single arithmetic: Amount times the float 0x3D4CCCCD
// rounds to float, and the sum rounds to float again.
inline constexpr GrowthCase kGrowthCases[] = {
    {0x00000000, 0.0f, 0x00000000, 0},
    {0x00000000, 7.0f, 0x3EB33333, 0},  // the float nearest 0.35 lies below 0.35
    {0x00000000, 8.0f, 0x3ECCCCCD, 1},
    {0x3EB33333, 0.0f, 0x3EB33333, 0},
    {0x3EB33334, 0.0f, 0x3EB33334, 1},  // the next float above it
    {0x3E99999A, 1.0f, 0x3EB33334, 1},  // 0.3f + 0.05f rounds up ...
    {0x3E800000, 2.0f, 0x3EB33333, 0},  // ... 0.25f + 0.1f rounds down
    {0x3DCCCCCD, 7.0f, 0x3EE66666, 1},  // one rounding of the exact sum would give ...67
    {0x3F800000, -4.0f, 0x3F4CCCCD, 1},
    {0x3E4CCCCD, -10.0f, 0xBE99999A, 0},  // negatives shrink, below zero too
    {0x00000000, -100.0f, 0xC0A00000, 0},
};

// A boolean word may hold bits that are not the class's own: copying takes
// only the own bits from the source, one at a time, and keeps the others.
struct BitWord {
  const char* script_name;
  const char* native_name;
  uint32_t own_bits;
  uint32_t* (*word)(UObject* object);  // the word precedes the field named
};
template <typename T>
uint32_t* WordBefore(T* field) {
  return reinterpret_cast<uint32_t*>(field) - 1;
}
inline const BitWord kBitWords[] = {
    {"MapInfo", "AMapInfo", 0x3F,
     [](UObject* o) { return WordBefore(&static_cast<AMapInfo*>(o)->MapValue1); }},
    {"ZARNTriggers", "AZARNTriggers", 0x1,
     [](UObject* o) { return WordBefore(&static_cast<AZARNTriggers*>(o)->TriggerValue); }},
    {"CWndSFXTrigger", "ACWndSFXTrigger", 0x1F,
     [](UObject* o) { return WordBefore(&static_cast<ACWndSFXTrigger*>(o)->SfxArray11[0]); }},
    {"CWndSFXTrigger", "ACWndSFXTrigger", 0x1,  // its AZARNTriggers part
     [](UObject* o) { return WordBefore(&static_cast<ACWndSFXTrigger*>(o)->TriggerValue); }},
    {"ZARNPawn", "AZARNPawn", 0x3,
     [](UObject* o) { return WordBefore(&static_cast<AZARNPawn*>(o)->PawnValue3); }},
};
