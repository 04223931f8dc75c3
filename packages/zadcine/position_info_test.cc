// AutoPosition of the position marker, run from the built library.
#include "zadcine_case_data.h"
#include "zadcine_fixture.h"

namespace {

// A level whose line check reports the other way round (true: nothing hit),
// as an engine may: what the marker does must follow the hit record alone.
class ContraryLevel : public ULevel {
 public:
  bool SingleLineCheck(FCheckResult& Hit, AActor* SourceActor, const FVector& Start,
                       const FVector& End, uint32_t TraceFlags, const FVector& Extent,
                       int32_t Options) override {
    return !ULevel::SingleLineCheck(Hit, SourceActor, Start, End, TraceFlags, Extent, Options);
  }
};

// A contrary level in the memory the engine allocates for a level.
ULevel* NewContraryLevel() {
  UObject* memory = UObject::StaticAllocateObject(ULevel::StaticClass(), nullptr, NAME_None, 0,
                                                  nullptr, GError, nullptr, nullptr);
  // Default-initialised: value-initialising would zero the engine's bookkeeping.
  return new (static_cast<EInternal*>(static_cast<void*>(memory))) ContraryLevel;
}

using PositionInfoTest = ZADCineTest;

TEST_F(PositionInfoTest, AutoPositionDropsTheMarkerOntoTheGround) {
  for (ULevel* level : {level_, NewContraryLevel()}) {
    SCOPED_TRACE(level == level_ ? "level" : "contrary level");
    level->AddBlockingBox(kFloor[0], kFloor[1]);
    level->AddBlockingBox(kStep[0], kStep[1]);
    for (const AutoPositionCase& c : kAutoPositionCases) {
      auto* marker = static_cast<APositionInfo*>(
          level->SpawnActor(host_.FindClass("PositionInfo"), NAME_None, c.start));
      marker->GroundOffset = c.ground_offset;
      engine_host::ScriptCall call;
      call.Call(marker, "AutoPosition");
      EXPECT_FLOAT_EQ(marker->Location.X, c.expected.X) << c.what;
      EXPECT_FLOAT_EQ(marker->Location.Y, c.expected.Y) << c.what;
      EXPECT_FLOAT_EQ(marker->Location.Z, c.expected.Z) << c.what;
    }
  }
}

}  // namespace
