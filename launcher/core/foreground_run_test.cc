#include "launcher/core/foreground_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace hostdeck {
namespace {

using std::chrono::seconds;

// A server that ends as scripted (the last run for every later start), each
// run after its running time on a clock the test owns; a stop request can come
// during a run or a pause.
struct ScriptedRun {
  seconds running;
  platform::ProcessEnd end;
  bool stop_request = false;  // the operator asks while it runs
};

class ScriptedServer final : public ForegroundServer, public RestartClock {
 public:
  explicit ScriptedServer(std::vector<ScriptedRun> runs) : runs_(std::move(runs)) {}

  platform::ProcessEnd WaitForEnd() override {
    const ScriptedRun& run = runs_[std::min<size_t>(started_, runs_.size()) - 1];
    now_ += run.running;
    if (run.stop_request) stop_asked_ = true;
    return run.end;
  }
  platform::Status StartAgain() override {
    ++started_;
    return platform::Status::Ok();
  }
  bool stop_asked() const override { return stop_asked_; }

  std::chrono::steady_clock::time_point Now() override { return now_; }
  void Pause(seconds pause) override {
    pauses_.push_back(pause.count());
    now_ += pause;
    if (stop_in_pause_ == static_cast<int>(pauses_.size())) stop_asked_ = true;
  }

  int started_ = 1;
  std::vector<long long> pauses_;
  int stop_in_pause_ = 0;  // the pause (from 1) in which the operator asks to stop

 private:
  std::vector<ScriptedRun> runs_;
  std::chrono::steady_clock::time_point now_;
  bool stop_asked_ = false;
};

constexpr platform::ProcessEnd kClean{};
constexpr platform::ProcessEnd kFailed{.signalled = false, .code = 3};
constexpr platform::ProcessEnd kCrashed{.signalled = true, .code = 11};
constexpr platform::ProcessEnd kTerminated{.signalled = true, .code = 15};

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
            {{seconds(1), kFailed}, {seconds(9), kTerminated, true}},
            0,
            143,
            2,
            {1},
            ""},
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
    EXPECT_EQ(RunInForeground(server, c.policy, server, err), c.exit_status) << c.name;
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
                            wide, err),
            3);
  EXPECT_EQ(wide.started_, 3);
  ScriptedServer narrow(runs);
  EXPECT_EQ(RunInForeground(narrow, {.on_failure = true, .max_failures = 3, .window = seconds(150)},
                            narrow, err),
            0);
  EXPECT_EQ(narrow.started_, 10);
  EXPECT_EQ(narrow.pauses_, (std::vector<long long>{1, 2, 2, 2, 2, 2, 2, 2, 2}));
}

}  // namespace
}  // namespace hostdeck
