/*
 * Drives RunInForeground with ScriptedServer, one object that is the server, the clock and the
 * probe at once. Its simulated time only moves when the run waits or pauses. Each wait jumps to
 * whichever comes first: the scripted end, the operator's scripted request, or the end of the
 * wait's limit. The tests check the exit status, the number of starts, the pauses, what was
 * written to err and the simulated seconds taken. Through RecordingListener they also check the
 * events and looks.
 */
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
  // How long after its start the run ends on its own, unless it is asked to end or killed before.
  seconds running;
  platform::ProcessEnd end;
  std::optional<seconds> request_after{};    // into the run, the operator asks to stop
  std::optional<seconds> ends_when_asked{};  // after the request reached it; none: ignores it
  // When it answers queries: from `answers_from` into the run until
  // `silent_from`; with `every_other`, only the 2nd, 4th ... query.
  std::optional<seconds> answers_from{};
  std::optional<seconds> silent_from{};
  bool every_other = false;
};

// What every wait reports once the group is killed; the run turns it into exit status 137.
constexpr platform::ProcessEnd kKilled{.signalled = true, .code = 9};
// The end of a server that obeyed the request: exit status 143.
constexpr platform::ProcessEnd kTerminatedByRequest{.signalled = true, .code = 15};

class ScriptedServer final : public ForegroundServer, public RestartClock, public ServerProbe {
 public:
  explicit ScriptedServer(std::vector<ScriptedRun> runs) : runs_(std::move(runs)) {}

  // started_ counts starts from 1, so the index is started_ - 1, held at the last script for later
  // starts.
  const ScriptedRun& run() const { return runs_[std::min<size_t>(started_, runs_.size()) - 1]; }

  std::optional<platform::ProcessEnd> WaitForEnd(std::chrono::milliseconds limit) override {
    const ScriptedRun& run = this->run();
    // Once killed, it has ended already, with no time passing.
    if (killed_) return kKilled;
    auto deadline = now_ + limit;
    auto never = std::chrono::steady_clock::time_point::max();
    auto on_its_own = run_start_ + run.running;
    // Ending when asked is timed from when the request was passed on; without ends_when_asked it
    // never comes.
    auto when_asked =
        passed_on_ && run.ends_when_asked ? *passed_on_ + *run.ends_when_asked : never;
    // The scripted request comes once per start.
    auto request = run.request_after && !request_came_ ? run_start_ + *run.request_after : never;
    auto end_at = std::min(on_its_own, when_asked);
    // An end at the same moment as the request wins, so the run sees the server's own end and no
    // stop.
    if (end_at <= deadline && end_at <= request) {
      // max never moves the simulated time back.
      now_ = std::max(now_, end_at);
      return end_at == when_asked ? kTerminatedByRequest : run.end;
    }
    // Like a real wait woken by a new request: no end, with stop_asked now true.
    if (request <= deadline) {
      now_ = std::max(now_, request);
      request_came_ = stop_asked_ = true;
      return std::nullopt;
    }
    // Nothing happened, so the whole limit passes.
    now_ = deadline;
    return std::nullopt;
  }
  // Each start has its own pid, 101 for the first.
  std::int64_t pid() const override { return 100 + started_; }
  bool stop_asked() const override { return stop_asked_; }
  // Both kinds of request are scripted alike, timed from when they reach the server.
  void PassOnStopRequest() override { passed_on_ = now_; }
  void AskToStop() override { passed_on_ = now_; }
  seconds StopGrace() override { return grace_; }
  // Counts every call. Only a kill after a request reached the server ends it, so the kill of
  // leftovers after an end on its own changes nothing.
  platform::Status KillGroup() override {
    ++group_kills_;
    if (passed_on_ && !killed_) killed_ = true;
    return platform::Status::Ok();
  }
  // The new run starts at the current time with no request, no kill and no queries of its own yet;
  // stop_asked_ stays as it was.
  platform::Status StartAgain() override {
    ++started_;
    run_start_ = now_;
    passed_on_.reset();
    request_came_ = killed_ = false;
    queries_ = 0;
    return platform::Status::Ok();
  }

  QueryResult Ask() override {
    const ScriptedRun& run = this->run();
    ++queries_;
    auto into = now_ - run_start_;
    // Answers from answers_from until silent_from into the current run. With every_other, it
    // answers only the even-numbered queries of that start.
    bool answers = run.answers_from && into >= *run.answers_from &&
                   (!run.silent_from || into < *run.silent_from) &&
                   (!run.every_other || queries_ % 2 == 0);
    if (!answers) return {.outcome = QueryOutcome::kNoAnswer, .reason = "silence", .info = {}};
    QueryResult answer{.outcome = QueryOutcome::kAnswered, .reason = {}, .info = {}};
    // The info the run summarizes as "3/16 players on DM_Amos".
    answer.info.values = {{"mapname", "DM_Amos"}, {"numplayers", "3"}, {"maxplayers", "16"}};
    return answer;
  }

  std::chrono::steady_clock::time_point Now() override { return now_; }
  // The full pause always passes. The operator's stop is set at the end of the chosen pause.
  void Pause(seconds pause) override {
    pauses_.push_back(pause.count());
    now_ += pause;
    if (stop_in_pause_ == static_cast<int>(pauses_.size())) stop_asked_ = true;
  }

  // 1, since the run is given a server that was started once already.
  int started_ = 1;
  std::vector<long long> pauses_;
  int stop_in_pause_ = 0;  // the pause (from 1) in which the operator asks to stop
  seconds grace_{10};
  int group_kills_ = 0;
  // Starts at the clock's epoch, so the tests read the seconds taken from time_since_epoch.
  std::chrono::steady_clock::time_point now_;

 private:
  std::vector<ScriptedRun> runs_;
  std::chrono::steady_clock::time_point run_start_;
  std::optional<std::chrono::steady_clock::time_point> passed_on_;
  bool request_came_ = false;
  bool stop_asked_ = false;
  bool killed_ = false;
  int queries_ = 0;
};

// What the run told: its events, and "answer"/"silence"/"hung" for each look.
class RecordingListener final : public RunListener {
 public:
  // The event's name, then its exit status when it has one, e.g. "failed 143".
  void Heard(const RunNews& news) override {
    heard.push_back(std::string(EventName(news.event)) +
                    (news.exit_status ? " " + std::to_string(*news.exit_status) : ""));
  }
  void Looked(const ServerInfo* answer, bool hung) override {
    looks.push_back(answer != nullptr ? "answer" : hung ? "hung" : "silence");
  }
  // Called by the test after the run, to show where the events end.
  void Ended() override { heard.push_back("(ended)"); }

  std::vector<std::string> heard;
  std::vector<std::string> looks;
};

constexpr platform::ProcessEnd kClean{};
// Exits with status 3. kCrashed ends on signal 11, which the run reports as exit status 139.
constexpr platform::ProcessEnd kFailed{.signalled = false, .code = 3};
constexpr platform::ProcessEnd kCrashed{.signalled = true, .code = 11};

TEST(ForegroundRunTest, PausesDoubleUpToAMinute) {
  std::vector<long long> pauses;
  // 1 s doubling up to 32 s, then 60 s for every later failure.
  for (int failures = 1; failures <= 9; ++failures) pauses.push_back(PauseBefore(failures).count());
  EXPECT_EQ(pauses, (std::vector<long long>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
  EXPECT_EQ(PauseBefore(1000), kLongestPause);
}

TEST(ForegroundRunTest, WhatEndsTheRunAndWhatStartsTheServerAgain) {
  RestartPolicy restart{.on_failure = true, .max_failures = 5, .window = seconds(600)};
  RestartPolicy no_restart;
  // stop_in_pause is the pause, counted from 1, in which the operator asks to stop (0 for none).
  // starts counts every start, the first included, and err_end is how err must end.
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
  // In the operator's-signal case, the second run is asked to stop 9 s in and ends at once with
  // 143. In the pause case, the stop in the second pause keeps the crash's 139 and starts nothing
  // more.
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
    // The server is also passed as the clock.
    ScriptedServer server(c.runs);
    server.stop_in_pause_ = c.stop_in_pause;
    std::ostringstream err;
    EXPECT_EQ(RunInForeground(server, c.policy, server, err).exit_status, c.exit_status) << c.name;
    EXPECT_EQ(server.started_, c.starts) << c.name;
    EXPECT_EQ(server.pauses_, c.pauses) << c.name;
    // An empty err_end accepts whatever err holds.
    EXPECT_TRUE(err.str().ends_with(c.err_end)) << c.name << ": " << err.str();
  }
}

TEST(ForegroundRunTest, ASettableCapAndWindow) {
  // Failures about 100 s apart: three fall within 450 s, never more than two within 150 s.
  std::vector<ScriptedRun> runs(10, {seconds(100), kFailed});
  // The tenth run exits cleanly, ending the run if it is ever reached.
  runs.back() = {seconds(100), kClean};
  // With a 450 s window, failures at 100, 201 and 303 s all fall within it, so the third gives up
  // after three starts.
  ScriptedServer wide(runs);
  std::ostringstream err;
  EXPECT_EQ(RunInForeground(wide, {.on_failure = true, .max_failures = 3, .window = seconds(450)},
                            wide, err)
                .exit_status,
            3);
  EXPECT_EQ(wide.started_, 3);
  // With 150 s, the failure at 100 s has left the window by 303 s. The count stays at two, so
  // every pause after the first is 2 s and all ten runs start.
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
  // Each request comes 5 s in. An end 3 s later takes 8 s in all, an ignored request is killed
  // when the 10 s grace is up at 15 s, and a 2 s grace kills at 7 s.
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
    // Restarts are on for the stops, to show that a stop starts nothing even then. The last row
    // has no restarts and fails with status 3 at 4 s.
    RunEnd end =
        RunInForeground(server, c.stopped.empty() ? RestartPolicy{} : restart, server, err);
    EXPECT_EQ(end.exit_status, c.exit_status) << c.name;
    EXPECT_EQ(end.stopped, c.stopped) << c.name;
    if (!c.stopped.empty()) {
      // err holds only the stop line.
      EXPECT_EQ(err.str(), c.stopped + "\n") << c.name;
    }
    EXPECT_EQ(std::chrono::duration_cast<seconds>(server.now_.time_since_epoch()).count(),
              c.seconds_taken)
        << c.name;
    EXPECT_EQ(server.started_, 1) << c.name << ": a stop starts nothing";
    EXPECT_GE(server.group_kills_, 1) << c.name << ": whatever is left of the group is killed";
  }
}

// Watched, a server is ready at its first answer, hung when it never answers
// within its start grace or stops answering for the hang time, and then stopped
// and counted as a failure; late answers and answers to every other question
// are no hang.
TEST(ForegroundRunTest, AWatchedServerIsReadyAtItsFirstAnswerAndHungWhenItStopsAnswering) {
  // Two failures within the hour give up.
  RestartPolicy restart{.on_failure = true, .max_failures = 2, .window = seconds(3600)};
  WatchPolicy watch{.enabled = true,
                    .interval = seconds(5),
                    .start_grace = seconds(120),
                    .hang_after = seconds(60)};
  struct Case {
    std::string name;
    ScriptedRun run;
    RestartPolicy policy;
    int exit_status;
    std::vector<std::string> heard;
    long long seconds_taken;
    std::string out;
  };
  const std::string ready = "ready: 3/16 players on DM_Amos\n";
  // Looks come every 5 s. The first row answers from 12 s, so it is ready at the look at 15 s. The
  // third never answers and is hung at the look at 120 s, ending 1 s after it is asked to.
  for (const Case& c : std::vector<Case>{
           {"ready at its first answer, then it exits",
            {seconds(100), kClean, {}, {}, seconds(12)},
            RestartPolicy{},
            0,
            {"started", "ready", "exited 0", "(ended)"},
            100,
            ready},
           {"an answer to every other question is no hang",
            {seconds(1000), kClean, {}, {}, seconds(0), {}, true},
            RestartPolicy{},
            0,
            {"started", "ready", "exited 0", "(ended)"},
            1000,
            ready},
           {"never an answer within the start grace",
            {seconds(1000), kClean, {}, seconds(1)},
            RestartPolicy{},
            143,
            {"started", "hung", "failed 143", "exited 143", "(ended)"},
            121,
            ""},
           {"silent for the hang time: hung, restarted, then given up",
            {seconds(1000), kClean, {}, seconds(2), seconds(10), seconds(50)},
            restart,
            143,
            {"started", "ready", "hung", "failed 143", "restarting", "started", "ready", "hung",
             "failed 143", "gave-up 143", "(ended)"},
            // The last answer at 45 s, hung at 105 s, ended at 107 s; a pause; again.
            107 + 1 + 107,
            ready + ready},
           {"a hung server that ignores the stop is killed after its grace",
            {seconds(1000), kClean, {}, {}, seconds(10), seconds(30)},
            RestartPolicy{},
            137,
            {"started", "ready", "hung", "failed 137", "exited 137", "(ended)"},
            // The last answer at 25 s, hung at 85 s, killed after its grace.
            85 + 10,
            ready},
       }) {
    ScriptedServer server({c.run});
    RecordingListener listener;
    std::ostringstream out, err;
    // The scripted server is the probe too, and ready lines go to out.
    RunWatch run_watch{.policy = watch, .probe = &server, .listener = &listener, .out = &out};
    RunEnd end = RunInForeground(server, c.policy, server, err, run_watch);
    listener.Ended();
    EXPECT_EQ(end.exit_status, c.exit_status) << c.name << ": " << err.str();
    EXPECT_EQ(listener.heard, c.heard) << c.name;
    EXPECT_EQ(out.str(), c.out) << c.name;
    EXPECT_EQ(std::chrono::duration_cast<seconds>(server.now_.time_since_epoch()).count(),
              c.seconds_taken)
        << c.name;
    // Every look that found the server hung is also told as a hung event.
    EXPECT_EQ(std::count(listener.looks.begin(), listener.looks.end(), "hung"),
              std::count(listener.heard.begin(), listener.heard.end(), "hung"))
        << c.name;
  }
}

}  // namespace
}  // namespace hostdeck
