/*
 * Exercises native 604, GrowBloodFlow, on a spawned BloodFlow projector, both through the script
 * call path and through the exported member pointer. The cases check the exact bits of DrawScale
 * and of ProjectedScale, the returned flag, and that each call detaches and reattaches the
 * projection once. They also cover NaN input, a line marker placed after the argument, and an
 * engine error raised by a call with no argument.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/script_call.h"
#include "host/std_copies.h"
#include "zarn/blood_flow.h"
#include "zarn_case_data.h"
#include "zarn_fixture.h"

namespace {

using engine_host::ScriptCall;

class BloodFlowTest : public ZarnTest {
 protected:
  void SetUp() override {
    ZarnTest::SetUp();
    flow_ = Spawn<ABloodFlow>("BloodFlow");
    ASSERT_NE(flow_, nullptr);
  }
  ABloodFlow* flow_ = nullptr;
};

TEST_F(BloodFlowTest, GrowsByTheAmountAndReportsTheFinalSize) {
  for (const GrowthCase& c : kGrowthCases) {
    // Each case is traced by the start bits of its scale and the amount added, so a failing row
    // can be identified.
    SCOPED_TRACE(testing::Message() << std::hex << c.start_bits << " + " << c.amount);
    flow_->DrawScale = std::bit_cast<float>(c.start_bits);
    const int32_t detached = flow_->DetachCount, attached = flow_->AttachCount;

    ScriptCall call;
    call.Float(c.amount);
    // result starts at 2, which is neither true nor false, so a native that never writes its
    // result is caught.
    uint32_t result = 2;
    call.CallNative(flow_, 604, &result);

    EXPECT_EQ(std::bit_cast<uint32_t>(flow_->DrawScale), c.end_bits);
    EXPECT_EQ(result, c.beyond_final_size);
    // Re-projected at the new scale, even when nothing changed.
    EXPECT_EQ(flow_->DetachCount, detached + 1);
    EXPECT_EQ(flow_->AttachCount, attached + 1);
    EXPECT_TRUE(flow_->bProjected);
    EXPECT_EQ(std::bit_cast<uint32_t>(flow_->ProjectedScale), c.end_bits);
  }
}

TEST_F(BloodFlowTest, NotANumberIsNeverBeyondTheFinalSize) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const auto& [start, amount] :
       std::vector<std::pair<float, float>>{{nan, 1.0f}, {0.f, nan}}) {
    flow_->DrawScale = start;
    ScriptCall call;
    call.Float(amount);
    uint32_t result = 2;
    call.CallNative(flow_, 604, &result);
    EXPECT_TRUE(std::isnan(flow_->DrawScale));
    EXPECT_EQ(result, 0u);
  }
}

TEST_F(BloodFlowTest, ReadsALineMarkerAfterItsArgument) {
  ScriptCall call;
  call.Float(8.0f).LineMarker(42);
  uint32_t result = 2;
  call.Call(flow_, "GrowBloodFlow", &result);  // fails unless all code was read
  // A result of 1 means the float was read and the line marker after it was stepped over, not
  // taken as a second argument.
  EXPECT_EQ(result, 1u);
}

TEST_F(BloodFlowTest, RunsThroughTheExportedPointer) {
  const Native native = *static_cast<Native*>(Symbol("intABloodFlowexecGrowBloodFlow"));
  ScriptCall call;
  call.Float(8.0f);
  std::vector<uint8_t> code = engine_host::ToVector(call.code());
  // The call is closed by hand with EX_EndFunctionParms, as the script compiler ends a parameter
  // list.
  code.push_back(EX_EndFunctionParms);
  FFrame frame(flow_, nullptr, code.data(), nullptr);
  uint32_t result = 2;
  (flow_->*native)(frame, &result);
  // The code pointer must sit just past the end marker, which shows the native consumed both its
  // argument and the terminator.
  EXPECT_EQ(frame.Code, code.data() + code.size());
  EXPECT_EQ(std::bit_cast<uint32_t>(flow_->DrawScale), 0x3ECCCCCDu);
  EXPECT_EQ(result, 1u);
}

TEST_F(BloodFlowTest, PassesAnEngineErrorOnUnchanged) {
  appClearUnwind();
  ScriptCall call;  // no argument: the native steps past the end of its parameters
  uint32_t result = 2;
  // The call has no argument, so reading the parameters raises FEngineError.
  EXPECT_THROW(call.CallNative(flow_, 604, &result), FEngineError);
  // The unwind history must not name execGrowBloodFlow, so the native lets the error pass through
  // without adding itself to the history.
  EXPECT_EQ(std::string(appUnwindHistory()).find("ABloodFlow::execGrowBloodFlow"),
            std::string::npos);
}

}  // namespace
