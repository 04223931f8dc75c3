#include "launcher/core/foreground_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <vector>

namespace hostdeck {
namespace {

using std::chrono::seconds;

// A server that ends as scripted (the last run for every later start), on a
// clock the test owns: on its own after its running time, or once the
// operator's request (which comes during a run or a pause) is passed on to it,
// or when it is killed.
struct ScriptedRun {
  seconds running;
  platform::ProcessEnd end;
  std::optional<seconds> request_after{};    // into the run, the operator asks to stop
  std::optional<seconds> ends_when_asked{};  // after the request reached it; none: ignores it
};

constexpr platform::ProcessEnd kKilled{.signalled = true, .code = 9};
constexpr platform::ProcessEnd kTerminatedByRequest{.signalled = true, .code = 15};

class ScriptedServer final : public ForegroundServer, public RestartClock {
 public:
  explicit ScriptedServer(std::vector<ScriptedRun> runs) : runs_(std::move(runs)) {}

  std::optional<platform::ProcessEnd> WaitForEnd(std::chrono::milliseconds limit) override {
    const ScriptedRun& run = runs_[std::min<size_t>(started_, runs_.size()) - 1];
    if (killed_) return kKilled;
    auto deadline = now_ + limit;
    auto never = std::chrono::steady_clock::time_point::max();
    auto on_its_own = run_start_ + run.running;
    auto when_asked =
        passed_on_ && run.ends_when_asked ? *passed_on_ + *run.ends_when_asked : never;
    auto request = run.request_after && !request_came_ ? run_start_ + *run.request_after : never;
    auto end_at = std::min(on_its_own, when_asked);
    if (end_at <= deadline && end_at <= request) {
      now_ = std::max(now_, end_at);
      return end_at == when_asked ? kTerminatedByRequest : run.end;
    }
    if (request <= deadline) {
      now_ = std::max(now_, request);
      request_came_ = stop_asked_ = true;
      return std::nullopt;
    }
    now_ = deadline;
    return std::nullopt;
  }
  bool stop_asked() const override { return stop_asked_; }
  void PassOnStopRequest() override { passed_on_ = now_; }
  seconds StopGrace() override { return grace_; }
  platform::Status KillGroup() override {
    ++group_kills_;
    if (passed_on_ && !killed_) killed_ = true;
    return platform::Status::Ok();
  }
  platform::Status StartAgain() override {
    ++started_;
    run_start_ = now_;
    passed_on_.reset();
    request_came_ = killed_ = false;
    return platform::Status::Ok();
  }

  std::chrono::steady_clock::time_point Now() override { return now_; }
  void Pause(seconds pause) override {
    pauses_.push_back(pause.count());
    now_ += pause;
    if (stop_in_pause_ == static_cast<int>(pauses_.size())) stop_asked_ = true;
  }

  int started_ = 1;
  std::vector<long long> pauses_;
  int stop_in_pause_ = 0;  // the pause (from 1) in which the operator asks to stop
  seconds grace_{10};
  int group_kills_ = 0;
  std::chrono::steady_clock::time_point now_;

 private:
  std::vector<ScriptedRun> runs_;
  std::chrono::steady_clock::time_point run_start_;
  std::optional<std::chrono::steady_clock::time_point> passed_on_;
  bool request_came_ = false;
  bool stop_asked_ = false;
  bool killed_ = false;
};

constexpr platform::ProcessEnd kClean{};
constexpr platform::ProcessEnd kFailed{.signalled = false, .code = 3};
constexpr platform::ProcessEnd kCrashed{.signalled = true, .code = 11};

TEST(ForegroundRunTest, PausesDoubleUpToAMinute) {
  std::vector<long long> pauses;
  for (int failures = 1; failures <= 9; ++failures) pauses.push_back(PauseBefore(failures).count());
  EXPECT_EQ(pauses, (std::vector<long long>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
  EXPECT_EQ(PauseBefore(1000), kLongestPause);
}

TEST(ForegroundRunTest, WhatEndsTheRunAndWhatStartsTheServerAgain) {
  RestartPolicy restart{.on_failure = true, .max_failures = 5, .window = seconds(600)};
  RestartPolicy no_restart;
  struct Case {
    std::string name;
    RestartPolicy policy;
    std::vector<ScriptedRun> runs;
    int stop_in_pause;
    int exit_status;
    int starts;
    std::vector<long long> pauses;
    std::string err_end;
  };
  for (const Case& c : std::vector<Case>{
           {"a clean exit", restart, {{seconds(5), kClean}}, 0, 0, 1, {}, ""},
           {"without restarts a failure ends the run",
            no_restart,
            {{seconds(5), kFailed}},
            0,
            3,
            1,
            {},
            ""},
           {"a crash is passed on as 128 + the signal",
            no_restart,
            {{seconds(5), kCrashed}},
            0,
            139,
            1,
            {},
            ""},
           {"failures until one exits cleanly",
            restart,
            {{seconds(1), kFailed}, {seconds(1), kCrashed}, {seconds(1), kClean}},
            0,
            0,
            3,
            {1, 2},
            "(failure 2 of 5 within 600 s); starting it again in 2 s.\n"},
           {"the fifth failure within the window gives up",
            restart,
            {{seconds(1), kFailed}},
            0,
            3,
            5,
            {1, 2, 4, 8},
            "error: The server exited with status 3: 5 failures within 600 s, so it is not "
            "started again.\n"},
           {"failures far apart never reach the cap and pause a second each",
            restart,
            {{seconds(700), kFailed},
             {seconds(700), kFailed},
             {seconds(700), kFailed},
             {seconds(700), kFailed},
             {seconds(700), kFailed},
             {seconds(700), kFailed},
             {seconds(700), kClean}},
            0,
            0,
            7,
            {1, 1, 1, 1, 1, 1},
            ""},
           {"the operator's signal ends the run",
            restart,
            {{seconds(1), kFailed}, {seconds(100), kClean, seconds(9), seconds(0)}},
            0,
            143,
            2,
            {1},
            "stopped: the server ended when asked to\n"},
           {"a stop request in a pause ends the run with the last status",
            restart,
            {{seconds(1), kFailed}, {seconds(1), kCrashed}},
            2,
            139,
            2,
            {1, 2},
            ""},
           {"a cap of one never restarts",
            {.on_failure = true, .max_failures = 1, .window = seconds(60)},
            {{seconds(1), kCrashed}},
            0,
            139,
            1,
            {},
            "error: The server ended on signal 11: 1 failures within 60 s, so it is not started "
            "again.\n"},
       }) {
    ScriptedServer server(c.runs);
    server.stop_in_pause_ = c.stop_in_pause;
    std::ostringstream err;
    EXPECT_EQ(RunInForeground(server, c.policy, server, err).exit_status, c.exit_status) << c.name;
    EXPECT_EQ(server.started_, c.starts) << c.name;
    EXPECT_EQ(server.pauses_, c.pauses) << c.name;
    EXPECT_TRUE(err.str().ends_with(c.err_end)) << c.name << ": " << err.str();
  }
}

TEST(ForegroundRunTest, ASettableCapAndWindow) {
  // Failures about 100 s apart: three fall within 450 s, never more than two within 150 s.
  std::vector<ScriptedRun> runs(10, {seconds(100), kFailed});
  runs.back() = {seconds(100), kClean};
  ScriptedServer wide(runs);
  std::ostringstream err;
  EXPECT_EQ(RunInForeground(wide, {.on_failure = true, .max_failures = 3, .window = seconds(450)},
                            wide, err)
                .exit_status,
            3);
  EXPECT_EQ(wide.started_, 3);
  ScriptedServer narrow(runs);
  EXPECT_EQ(RunInForeground(narrow, {.on_failure = true, .max_failures = 3, .window = seconds(150)},
                            narrow, err)
                .exit_status,
            0);
  EXPECT_EQ(narrow.started_, 10);
  EXPECT_EQ(narrow.pauses_, (std::vector<long long>{1, 2, 2, 2, 2, 2, 2, 2, 2}));
}

// The operator's request goes to the whole group, which gets its grace to end;
// then what is left of it is killed. Either way the run says which.
TEST(ForegroundRunTest, AStopGivesTheGroupItsGraceThenKillsWhatIsLeft) {
  RestartPolicy restart{.on_failure = true, .max_failures = 5, .window = seconds(600)};
  struct Case {
    std::string name;
    ScriptedRun run;
    seconds grace;
    int exit_status;
    std::string stopped;
    long long seconds_taken;
  };
  for (const Case& c : std::vector<Case>{
           {"it ends within its grace",
            {seconds(100), kClean, seconds(5), seconds(3)},
            seconds(10),
            143,
            "stopped: the server ended when asked to",
            8},
           {"it ignores the request",
            {seconds(100), kClean, seconds(5), std::nullopt},
            seconds(10),
            137,
            "stopped forcibly: the server had not ended 10 s after it was asked to",
            15},
           {"a grace of its own",
            {seconds(100), kClean, seconds(5), seconds(30)},
            seconds(2),
            137,
            "stopped forcibly: the server had not ended 2 s after it was asked to",
            7},
           {"it ended on its own before the request",
            {seconds(4), kFailed, seconds(5)},
            seconds(10),
            3,
            "",
            4},
       }) {
    ScriptedServer server({c.run});
    server.grace_ = c.grace;
    std::ostringstream err;
    RunEnd end =
        RunInForeground(server, c.stopped.empty() ? RestartPolicy{} : restart, server, err);
    EXPECT_EQ(end.exit_status, c.exit_status) << c.name;
    EXPECT_EQ(end.stopped, c.stopped) << c.name;
    if (!c.stopped.empty()) {
      EXPECT_EQ(err.str(), c.stopped + "\n") << c.name;
    }
    EXPECT_EQ(std::chrono::duration_cast<seconds>(server.now_.time_since_epoch()).count(),
              c.seconds_taken)
        << c.name;
    EXPECT_EQ(server.started_, 1) << c.name << ": a stop starts nothing";
    EXPECT_GE(server.group_kills_, 1) << c.name << ": whatever is left of the group is killed";
  }
}

}  // namespace
}  // namespace hostdeck
