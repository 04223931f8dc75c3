// Steering, the arrival test and the obstacle-avoidance hook of the cinematic
// controller, run from the built library through script frames.
#include <cmath>
#include <functional>
#include <string>

#include "zadcine_case_data.h"
#include "zadcine_fixture.h"

namespace {

// Each test gets a new controller and a pawn built at the origin for it; unless a test sets its
// own, steering runs with MoveDirection along +X.
class SteeringTest : public ZADCineTest {
 protected:
  void SetUp() override {
    ZADCineTest::SetUp();
    controller_ = NewController();
    pawn_ = NewPawn(FVector(), controller_);
    controller_->MoveDirection = FVector(1.f, 0.f, 0.f);
  }

  ACineController2* controller_ = nullptr;
  ACine2* pawn_ = nullptr;
};

// The table pins the edges of the arrival test. Targets behind or level beside the pawn count as
// reached. Ahead, the distance must be strictly under the radius: 10 on radius 10 is not reached.
// On the pawn's point, radius 0 is not reached but radius 1 and radius -1 are. The Z of both the
// target and the direction is dropped, so a purely vertical direction meets a purely vertical
// target as not reached.
TEST_F(SteeringTest, IsTargetReachedWhenPassedOrWithinRadius) {
  struct Case {
    const char* what;
    FVector target;
    float radius;
    FVector direction;
    int32_t expected;
  };
  const Case cases[] = {
      {"behind, far", FVector(-5000.f, 0.f, 0.f), 1.f, FVector(1.f, 0.f, 0.f), 1},
      {"beside", FVector(0.f, 50.f, 0.f), 1.f, FVector(1.f, 0.f, 0.f), 1},
      {"ahead, outside", FVector(50.f, 0.f, 0.f), 10.f, FVector(1.f, 0.f, 0.f), 0},
      {"ahead, inside", FVector(5.f, 0.f, 0.f), 10.f, FVector(1.f, 0.f, 0.f), 1},
      {"ahead, on the radius", FVector(10.f, 0.f, 0.f), 10.f, FVector(1.f, 0.f, 0.f), 0},
      {"on the point, radius 0", FVector(0.f, 0.f, 0.f), 0.f, FVector(1.f, 0.f, 0.f), 0},
      {"on the point, radius 1", FVector(0.f, 0.f, 0.f), 1.f, FVector(1.f, 0.f, 0.f), 1},
      {"on the point, radius -1", FVector(0.f, 0.f, 0.f), -1.f, FVector(1.f, 0.f, 0.f), 1},
      {"height ignored", FVector(5.f, 0.f, 5000.f), 10.f, FVector(1.f, 0.f, 0.f), 1},
      {"height of direction ignored", FVector(50.f, 0.f, 0.f), 1.f, FVector(1.f, 0.f, -900.f), 0},
      {"up the height, not ahead", FVector(0.f, 0.f, 50.f), 0.f, FVector(0.f, 0.f, 1.f), 0},
  };
  // Each failure is labelled with the case's `what`, so one bad row doesn't hide the rest.
  for (const Case& c : cases) {
    EXPECT_EQ(controller_->IsTargetReached(c.target, c.radius, c.direction), c.expected) << c.what;
  }
}

// Cruise is MoveSpeed × SpeedScale: 300 × 1 and 2 × 150 both give 300. With slow-down on, 100 left
// gives sqrt(300 × 100) ≈ 173.2. At 300 left it gives sqrt(90000) = 300. At 400 left it is capped
// at 300. With 10 left it gives 100, not sqrt(3000) ≈ 54.8. A cruise of 0 stays 0. With slow-down
// off, the speed is cruise at any distance.
TEST_F(SteeringTest, SpeedFollowsCruiseAndSlowsDownOnTheApproach) {
  struct Case {
    float move_speed, speed_scale, distance;
    bool slow_down;
    float expected;
  };
  const Case cases[] = {
      {300.f, 1.f, 100.f, true, std::sqrt(30000.f)},
      {2.f, 150.f, 100.f, true, std::sqrt(30000.f)},
      {300.f, 1.f, 10.f, true, 100.f},
      {300.f, 1.f, 300.f, true, 300.f},
      {300.f, 1.f, 400.f, true, 300.f},
      {300.f, 1.f, 10.f, false, 300.f},
      {0.f, 5.f, 100.f, true, 0.f},
  };
  for (const Case& c : cases) {
    controller_->MoveSpeed = c.move_speed;
    controller_->SpeedScale = c.speed_scale;
    Steer(controller_, FVector(c.distance, 0.f, 0.f), 1.f, true, c.slow_down);
    EXPECT_FLOAT_EQ(pawn_->GroundSpeed, c.expected) << c.distance << " left";
    // Air speed is always set to the same value as ground speed.
    EXPECT_EQ(pawn_->AirSpeed, pawn_->GroundSpeed);
  }
}

// (60, 80, 0) is 100 away, so sqrt(300 × 100) = 173.20508. Adding Z 1000 makes it about 1005 away,
// which gives about 549, capped at 300. kFlatMove drops the Z and brings back 173.2.
TEST_F(SteeringTest, SlowDownMeasuresHeightUnlessFlat) {
  controller_->MoveSpeed = 300.f;
  Steer(controller_, FVector(60.f, 80.f, 0.f), 1.f, true, true);
  EXPECT_FLOAT_EQ(pawn_->GroundSpeed, 173.20508f);
  Steer(controller_, FVector(60.f, 80.f, 1000.f), 1.f, true, true);
  EXPECT_FLOAT_EQ(pawn_->GroundSpeed, 300.f);
  controller_->CtrlFlags.Bits = ACineController2::kFlatMove;
  Steer(controller_, FVector(60.f, 80.f, 1000.f), 1.f, true, true);
  EXPECT_FLOAT_EQ(pawn_->GroundSpeed, 173.20508f);
}

// The acceleration has the target's direction and a length set by AccelScale. At scale 2, (30, 40,
// 0) gives (240, 320, 0), length 400. A target on the pawn gives zero.
TEST_F(SteeringTest, AccelerationPointsAtTheTarget) {
  controller_->AccelScale = 2.f;
  controller_->MoveDirection = FVector(0.f, 1.f, 0.f);
  for (const AccelerationCase& c : kAccelerationCases) {
    controller_->CtrlFlags.Bits = c.flags;
    // A non-zero sentinel, so a zero expectation proves the native wrote the acceleration.
    pawn_->Acceleration = FVector(-1.f, -1.f, -1.f);
    Steer(controller_, c.target, c.radius, true, false);
    EXPECT_NEAR(pawn_->Acceleration.X, c.expected.X, 0.05f) << c.what;
    EXPECT_NEAR(pawn_->Acceleration.Y, c.expected.Y, 0.05f) << c.what;
    EXPECT_NEAR(pawn_->Acceleration.Z, c.expected.Z, 0.05f) << c.what;
  }
  // With the fourth argument true, AvoidObstacle is never raised. None of the rows, not even the
  // one on the point, raises EndOfMove.
  EXPECT_EQ(events_.avoid_obstacle, 0);
  EXPECT_EQ(events_.end_of_move, 0);
}

// The second argument may be of any 32-bit script type. An object reference
// is as wide as a pointer: on 64-bit builds the frame writes 8 bytes, which
// the sanitizer build reports when the native keeps less room.
TEST_F(SteeringTest, TheIgnoredArgumentMayBeOfAnyThirtyTwoBitScriptType) {
  using engine_host::ScriptCall;
  // Every row passes the same target, radius and flags. Only the type of the second argument
  // changes, and the acceleration must not depend on it.
  struct Case {
    const char* what;
    std::function<void(ScriptCall&)> add;
  };
  const Case cases[] = {
      {"int", [](ScriptCall& call) { call.Int(-1); }},
      {"float", [](ScriptCall& call) { call.Float(2.5f); }},
      {"bool", [](ScriptCall& call) { call.Bool(true); }},
      {"name", [](ScriptCall& call) { call.Name(FName("Steering", FNAME_Find)); }},
      {"object", [this](ScriptCall& call) { call.Object(pawn_); }},
      {"object variable", [this](ScriptCall& call) { call.LocalObject(pawn_); }},
  };
  for (const Case& c : cases) {
    // Cleared on each pass so that (120, 160) can only come from this call.
    pawn_->Acceleration = FVector();
    ScriptCall call;
    call.Vector(FVector(30.f, 40.f, 0.f));
    c.add(call);
    call.Float(1.f).Bool(true).Bool(false);
    call.Call(controller_, "Steering");
    // (30, 40) has length 50, so its unit direction is (0.6, 0.8). At the fixture's scale that
    // comes to (120, 160), length 200.
    EXPECT_NEAR(pawn_->Acceleration.X, 120.f, 0.05f) << c.what;
    EXPECT_NEAR(pawn_->Acceleration.Y, 160.f, 0.05f) << c.what;
  }
}

// The handler gets the target and a writable MoveAccel. Whatever it leaves there becomes the
// pawn's acceleration, exactly as written and not rescaled.
TEST_F(SteeringTest, AvoidObstacleMayBendTheAcceleration) {
  FVector seen_target, seen_accel;
  events_.on_avoid_obstacle = [&](const FVector& target, FVector& move_accel) {
    seen_target = target;
    seen_accel = move_accel;
    move_accel = FVector(0.f, 0.f, 5.f);
  };
  Steer(controller_, FVector(30.f, 40.f, 0.f), 1.f);
  EXPECT_EQ(events_.avoid_obstacle, 1);
  EXPECT_EQ(seen_target, FVector(30.f, 40.f, 0.f));
  EXPECT_NEAR(seen_accel.X, 120.f, 0.05f);
  EXPECT_NEAR(seen_accel.Y, 160.f, 0.05f);
  EXPECT_EQ(pawn_->Acceleration, FVector(0.f, 0.f, 5.f));

  // A handler that leaves MoveAccel alone keeps the straight line.
  events_.on_avoid_obstacle = nullptr;
  // The event is still raised and counted with no callback set. The acceleration then stays on the
  // straight line.
  Steer(controller_, FVector(30.f, 40.f, 0.f), 1.f);
  EXPECT_EQ(events_.avoid_obstacle, 2);
  EXPECT_NEAR(pawn_->Acceleration.X, 120.f, 0.05f);
  EXPECT_NEAR(pawn_->Acceleration.Y, 160.f, 0.05f);
}

// ChangeAnimation fires on each steering call unless kKeepAnimation is set.
TEST_F(SteeringTest, ChangeAnimationUnlessKeepAnimation) {
  Steer(controller_, FVector(100.f, 0.f, 0.f), 1.f, true);
  EXPECT_EQ(events_.change_animation, 1);
  // Assigning Bits replaces every flag, not just this one.
  controller_->CtrlFlags.Bits = ACineController2::kKeepAnimation;
  Steer(controller_, FVector(100.f, 0.f, 0.f), 1.f, true);
  EXPECT_EQ(events_.change_animation, 1);
}

// The first call moves toward +100 and records the result. The second call's target is behind, so
// it counts as reached. Only EndOfMove fires: AvoidObstacle stays silent even with avoidance
// allowed, and the acceleration and both speeds keep the first call's values.
TEST_F(SteeringTest, ArrivalRaisesEndOfMoveOnlyAndChangesNothing) {
  controller_->MoveSpeed = 300.f;
  Steer(controller_, FVector(100.f, 0.f, 0.f), 1.f, false, true);
  const FVector acceleration = pawn_->Acceleration;
  const float speed = pawn_->GroundSpeed;
  // Resets the counters so only the arriving call is measured.
  events_ = {};
  Steer(controller_, FVector(-100.f, 0.f, 0.f), 1.f, false, true);
  EXPECT_EQ(events_.end_of_move, 1);
  EXPECT_EQ(events_.avoid_obstacle, 0);
  EXPECT_EQ(events_.change_animation, 0);
  EXPECT_EQ(pawn_->Acceleration, acceleration);
  EXPECT_EQ(pawn_->GroundSpeed, speed);
  EXPECT_EQ(pawn_->AirSpeed, speed);
}

// With no pawn, Steering throws an FEngineError whose message names Pawn, and no move event is
// raised first.
TEST_F(SteeringTest, SteeringWithoutPawnFailsTheAssertion) {
  controller_->Pawn = nullptr;
  try {
    Steer(controller_, FVector(100.f, 0.f, 0.f), 1.f);
    // Reached only if the call returned normally.
    FAIL() << "no assertion";
  } catch (const FEngineError& error) {
    EXPECT_NE(std::string(error.what()).find("Pawn"), std::string::npos) << error.what();
  }
  EXPECT_EQ(events_.end_of_move + events_.avoid_obstacle, 0);
}

}  // namespace
