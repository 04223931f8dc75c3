// ZADCine as the engine finds it: shared by the package's tests and the case
// runner.
#pragma once

#include "host/binding_rows.h"
#include "zadcine/cine2.h"
#include "zadcine/cinematics.h"
#include "zadcine/position_info.h"

// In the order the library builds them.
inline constexpr engine_host::NativeClassRow kZADCineClasses[] = {
    {"APositionInfo", "PositionInfo", "Info", 0, sizeof(APositionInfo)},
    {"ACine2", "Cine2", "BaseSoldier", 0, sizeof(ACine2)},
    {"ACineController2", "CineController2", "Controller", 4, sizeof(ACineController2)},
};

inline constexpr engine_host::NativeRow kZADCineNatives[] = {
    {"CineController2", "GetFirstWord", "intACineController2execGetFirstWord", -1},
    {"CineController2", "CharIsNum", "intACineController2execCharIsNum", -1},
    {"CineController2", "FindAnActor", "intACineController2execFindAnActor", -1},
    {"CineController2", "Steering", "intACineController2execSteering", -1},
    {"Cine2", "OnTheSpotRotation", "intACine2execOnTheSpotRotation", -1},
    {"PositionInfo", "AutoPosition", "intAPositionInfoexecAutoPosition", -1},
};

struct EventNameRow {
  const char* event;
  const char* name_global;
};
// In the order the package hook creates them.
inline constexpr EventNameRow kZADCineEvents[] = {
    {"AvoidObstacle", "ZADCINE_AvoidObstacle"}, {"EndOfDial", "ZADCINE_EndOfDial"},
    {"CineWarn", "ZADCINE_CineWarn"},           {"EndOfMove", "ZADCINE_EndOfMove"},
    {"EndOfSeq", "ZADCINE_EndOfSeq"},
};
