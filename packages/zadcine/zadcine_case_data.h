// ZADCine as the engine finds it, and cases worked out apart from the code:
// shared by the package's tests and the case runner.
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

struct CharIsNumCase {
  const char* text;
  uint32_t expected;
};
inline constexpr CharIsNumCase kCharIsNumCases[] = {{"7abc", 1}, {" 7", 0}, {"", 0},  {"0", 1},
                                                    {"9", 1},    {"a1", 0}, {"/", 0}, {":", 0}};

// Steering with AccelScale 2 along MoveDirection (0, 1, 0), from the origin.
struct AccelerationCase {
  const char* what;
  FVector target;
  float radius;
  uint32_t flags;  // of CtrlFlags
  FVector expected;
};
inline const AccelerationCase kAccelerationCases[] = {
    {"level", FVector(30.f, 40.f, 0.f), 1.f, 0, FVector(240.f, 320.f, 0.f)},
    {"climbing", FVector(0.f, 30.f, 40.f), 0.f, 0, FVector(0.f, 240.f, 320.f)},
    {"climbing, flat", FVector(30.f, 40.f, 77.f), 1.f, ACineController2::kFlatMove,
     FVector(240.f, 320.f, 0.f)},
    {"on the point", FVector(0.f, 0.f, 0.f), 0.f, 0, FVector(0.f, 0.f, 0.f)},
    {"under the point", FVector(0.f, 0.f, 10.f), 0.f, 0, FVector(0.f, 0.f, 400.f)},
    {"under the point, flat", FVector(0.f, 0.f, 10.f), 0.f, ACineController2::kFlatMove,
     FVector(0.f, 0.f, 0.f)},
};

// A floor with its top at height 0 and a step 40 high on its right half.
inline const FVector kFloor[2] = {FVector(-1000.f, -1000.f, -50.f), FVector(1000.f, 1000.f, 0.f)};
inline const FVector kStep[2] = {FVector(500.f, -1000.f, 0.f), FVector(1000.f, 1000.f, 40.f)};
struct AutoPositionCase {
  const char* what;
  FVector start;
  float ground_offset;
  FVector expected;
};
inline const AutoPositionCase kAutoPositionCases[] = {
    {"250 above the floor", FVector(10.f, 20.f, 250.f), 30.f, FVector(10.f, 20.f, 30.f)},
    {"above the step", FVector(600.f, 0.f, 300.f), 30.f, FVector(600.f, 0.f, 70.f)},
    {"no offset", FVector(-10.f, 0.f, 999.f), 0.f, FVector(-10.f, 0.f, 0.f)},
    {"negative offset", FVector(0.f, 5.f, 10.f), -5.f, FVector(0.f, 5.f, -5.f)},
    // Nothing within reach below: the marker stays where it is.
    {"too high", FVector(0.f, 0.f, 1200.f), 30.f, FVector(0.f, 0.f, 1200.f)},
    {"beside the floor", FVector(3000.f, 0.f, 100.f), 30.f, FVector(3000.f, 0.f, 100.f)},
};
