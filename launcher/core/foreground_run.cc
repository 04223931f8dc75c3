/*
 * Carries out one run with a Run object that RunInForeground builds for a single call. Go waits
 * for the server's end no longer than until the next look. A wait that ends without an end is
 * either the operator's stop or, when watched and a look is due, a query that may find the server
 * hung, whose group is then ended. Every end kills the group's leftovers and is then sorted into a
 * stop, a clean exit or a failure; a failure is counted within the restart window to choose
 * between a paused restart and giving up. Each step is told to the listener, and warnings and
 * errors go to err.
 */
#include "launcher/core/foreground_run.h"

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>

#include "launcher/core/message.h"

namespace hostdeck {
namespace {

using Clock = std::chrono::steady_clock;
// The wait used when nothing is watched; when it passes, the loop simply waits again.
constexpr std::chrono::milliseconds kForever = std::chrono::hours(24);

std::string HowItEnded(const platform::ProcessEnd& end) {
  return end.signalled ? "ended on signal " + std::to_string(end.code)
                       : "exited with status " + std::to_string(end.code);
}

// Nobody listens.
class Nobody final : public RunListener {
 public:
  void Heard(const RunNews&) override {}
  void Looked(const ServerInfo*, bool) override {}
  void Ended() override {}
};

class Run {
 public:
  // Run keeps references to everything it is given, so it must not outlive them. Without a
  // listener in the watch, events go to the member nobody_, so Tell never checks for null.
  Run(ForegroundServer& server, const RestartPolicy& policy, RestartClock& clock,
      std::ostream& err, const RunWatch& watch)
      : server_(server),
        policy_(policy),
        clock_(clock),
        err_(err),
        watch_(watch),
        listener_(watch.listener != nullptr ? *watch.listener : nobody_) {}

  RunEnd Go() {
    Began();
    for (;;) {
      // The limit is the time to the next look, or kForever. A new stop request also ends the wait
      // without an end.
      std::optional<platform::ProcessEnd> end = server_.WaitForEnd(UntilNextLook());
      bool hung = false;
      if (!end) {
        if (server_.stop_asked()) return Stopped(Stop());
        // `hung` is set only when a look is due and made. A look that is not due, or one that
        // finds the server answering, goes back to waiting.
        if (!watch_.policy.enabled || clock_.Now() < next_look_ || !(hung = Look())) continue;
        // A hung server is ended like a stopped one, and its end then goes through the same
        // sorting as a failure.
        end = EndGroup();
        // Not even the kill ended the group.
        if (!end) return Unstoppable();
      }
      // Its end is its group's: nothing it started outlives it unowned.
      KillLeftovers();
      // A stop asked while the server was ending on its own reports that end's status as stopped.
      // The end of a hang is never taken for a stop.
      if (!hung && server_.stop_asked()) return Stopped({platform::ExitStatusOf(*end), std::string(kStoppedWhenAsked)});
      RunEnd result{.exit_status = platform::ExitStatusOf(*end), .stopped = {}};
      // Only an exit with status 0, not by a signal and not after a hang, ends the run without a
      // failure.
      if (!hung && !end->signalled && end->code == 0) {
        Tell(RunEvent::kExited, "the server ended with exit status 0", result.exit_status);
        return result;
      }
      std::string how = hung ? std::string("hung") : HowItEnded(*end);
      Tell(RunEvent::kFailed, "the server " + how, result.exit_status);
      // Without restarts the failure is told twice, first as failed and then as exited.
      if (!policy_.on_failure) {
        Tell(RunEvent::kExited, "the server " + how, result.exit_status);
        return result;
      }
      auto now = clock_.Now();
      // The loop below drops failures at least a window old; the one just pushed stays while the
      // window is positive. Example: failures 700 s apart in a 600 s window count 1 each time, so
      // every pause is 1 s.
      failures_.push_back(now);
      while (now - failures_.front() >= policy_.window) failures_.pop_front();
      int count = static_cast<int>(failures_.size());
      std::string within = " within " + std::to_string(policy_.window.count()) + " s";
      // With max_failures 1, the first failure gives up.
      if (count >= policy_.max_failures) {
        err_ << "error: The server " << how << ": " << count << " failures" << within
             << ", so it is not started again.\n";
        Tell(RunEvent::kGaveUp, std::to_string(count) + " failures" + within, result.exit_status);
        return result;
      }
      // Example: the 3rd failure within the window waits 4 s.
      std::chrono::seconds pause = PauseBefore(count);
      err_ << "warning: The server " << how << " (failure " << count << " of "
           << policy_.max_failures << within << "); starting it again in " << pause.count()
           << " s.\n";
      Tell(RunEvent::kRestarting, "in " + std::to_string(pause.count()) + " s");
      clock_.Pause(pause);
      // A stop asked during the pause ends the run with the status of the last end instead of a
      // new start.
      if (server_.stop_asked()) return Stopped({result.exit_status, std::string(kStoppedBetweenStarts)});
      platform::Status started = server_.StartAgain();
      if (!started.ok()) {
        err_ << "error: " << ServerStartFailed(started.message()).text << '\n';
        Tell(RunEvent::kGaveUp, "it could not be started again: " + started.message(),
             result.exit_status);
        return result;
      }
      // A new start resets the watch: not yet answered, with the first look one interval away.
      Began();
    }
  }

 private:
  // The pid is read when the event is told, so after a restart it is the new process.
  void Tell(RunEvent event, std::string detail, std::optional<int> exit_status = std::nullopt) {
    listener_.Heard({.event = event,
                     .detail = std::move(detail),
                     .pid = server_.pid(),
                     .exit_status = exit_status});
  }

  void Began() {
    Tell(RunEvent::kStarted, "process " + std::to_string(server_.pid()));
    started_ = clock_.Now();
    answered_ = false;
    next_look_ = started_ + watch_.policy.interval;
  }

  // An overdue look gives 0, so the next wait returns at once.
  std::chrono::milliseconds UntilNextLook() const {
    if (!watch_.policy.enabled) return kForever;
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(next_look_ -
                                                                          clock_.Now()));
  }

  // Asks the server; true when it is now taken for hung.
  bool Look() {
    // The next look is one interval after this answer came, however long the question took.
    QueryResult answer = watch_.probe->Ask();
    auto now = clock_.Now();
    next_look_ = now + watch_.policy.interval;
    if (answer.outcome == QueryOutcome::kAnswered) {
      last_answer_ = now;
      // The ready line and event come once per start, at the first answer.
      if (!answered_) {
        answered_ = true;
        std::string summary = AnswerSummary(answer.info);
        if (watch_.out != nullptr) *watch_.out << "ready: " << summary << std::endl;
        Tell(RunEvent::kReady, summary);
      }
      listener_.Looked(&answer.info, false);
      return false;
    }
    // Before its first answer the server has start_grace from its start; after it, hang_after from
    // its last answer. Example: it answers until 45 s, hang_after is 60 s and looks come every 5
    // s, so it is hung at the look at 105 s.
    bool hung = answered_ ? now - last_answer_ >= watch_.policy.hang_after
                          : now - started_ >= watch_.policy.start_grace;
    listener_.Looked(nullptr, hung);
    if (hung) {
      std::string detail = answered_ ? ServerSilent(watch_.policy.hang_after, answer.reason)
                                     : ServerNeverAnswered(watch_.policy.start_grace,
                                                           answer.reason);
      err_ << "error: " << detail << '\n';
      Tell(RunEvent::kHung, detail);
    }
    return hung;
  }

  // Waits again whenever WaitForEnd returns early without an end, and gives nothing once the
  // deadline has passed.
  std::optional<platform::ProcessEnd> WaitUntil(Clock::time_point deadline) {
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_.Now());
      if (left.count() <= 0) return std::nullopt;
      if (std::optional<platform::ProcessEnd> end = server_.WaitForEnd(left)) return end;
    }
  }

  void KillLeftovers() {
    platform::Status killed = server_.KillGroup();
    // A failed kill of leftovers is only warned about; the run goes on.
    if (!killed.ok()) err_ << "warning: " << killed.message() << '\n';
  }

  // The group asked (already) to end: its grace, then the kill; how it went.
  std::optional<platform::ProcessEnd> EndGroup() {
    std::chrono::seconds grace = server_.StopGrace();
    // Clears the message of an earlier end so it cannot describe this one.
    forcibly_.reset();
    // After Stop the request was already passed on, so it is not sent twice.
    if (!server_.stop_asked()) server_.AskToStop();
    std::optional<platform::ProcessEnd> end = WaitUntil(clock_.Now() + grace);
    if (end) return end;
    forcibly_ = StoppedForcibly(grace);
    // Its status is kept for the error message, should the group outlast kKillWait too.
    kill_failure_ = server_.KillGroup();
    return WaitUntil(clock_.Now() + kKillWait);
  }

  // The operator's stop of a running server.
  RunEnd Stop() {
    server_.PassOnStopRequest();
    std::optional<platform::ProcessEnd> end = EndGroup();
    if (!end) return Unstoppable();
    KillLeftovers();
    // "Stopped forcibly" when the grace ran out, otherwise ended when asked.
    return {platform::ExitStatusOf(*end), forcibly_.value_or(std::string(kStoppedWhenAsked))};
  }

  RunEnd Stopped(RunEnd end) {
    // The stop text goes to err as it is, with no prefix.
    err_ << end.stopped << '\n';
    Tell(RunEvent::kStopped, end.stopped, end.exit_status);
    return end;
  }

  RunEnd Unstoppable() {
    err_ << "error: " << ServerNotStopped(kill_failure_.message()).text << '\n';
    // Reported with the exit status of an end by signal 9, as if the kill had worked.
    RunEnd end{.exit_status = platform::ExitStatusOf({.signalled = true, .code = 9}),
               .stopped = forcibly_.value_or("")};
    Tell(RunEvent::kExited, "the server could not be stopped", end.exit_status);
    return end;
  }

  ForegroundServer& server_;
  const RestartPolicy& policy_;
  RestartClock& clock_;
  std::ostream& err_;
  const RunWatch& watch_;
  Nobody nobody_;
  RunListener& listener_;
  // Times of the failures still within the window, oldest first.
  std::deque<Clock::time_point> failures_;
  Clock::time_point started_;
  Clock::time_point next_look_;
  Clock::time_point last_answer_;
  bool answered_ = false;
  std::optional<std::string> forcibly_;
  platform::Status kill_failure_;
};

}  // namespace

// Starts at 1 s and doubles once per earlier failure, stopping once kLongestPause is reached, so a
// large count never overflows. Example: the 7th failure doubles six times to 64 s, which is cut to
// 60 s; 0 or fewer failures give 1 s.
std::chrono::seconds PauseBefore(int failures) {
  std::chrono::seconds pause{1};
  for (int i = 1; i < failures && pause < kLongestPause; ++i) pause *= 2;
  return std::min(pause, kLongestPause);
}

RunEnd RunInForeground(ForegroundServer& server, const RestartPolicy& policy, RestartClock& clock,
                       std::ostream& err, const RunWatch& watch) {
  // The Run is a temporary that lasts for the one call to Go.
  return Run(server, policy, clock, err, watch).Go();
}

}  // namespace hostdeck
