#include "launcher/core/foreground_run.h"

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>

#include "launcher/core/message.h"

namespace hostdeck {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kForever = std::chrono::hours(24);

// The server's end, waiting until `deadline` on `clock` whatever requests come.
std::optional<platform::ProcessEnd> WaitUntil(ForegroundServer& server, RestartClock& clock,
                                              Clock::time_point deadline) {
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.Now());
    if (left.count() <= 0) return std::nullopt;
    if (std::optional<platform::ProcessEnd> end = server.WaitForEnd(left)) return end;
  }
}

void KillLeftovers(ForegroundServer& server, std::ostream& err) {
  platform::Status killed = server.KillGroup();
  if (!killed.ok()) err << "warning: " << killed.message() << '\n';
}

// The operator's stop of a running server: asked, given its grace, then killed.
RunEnd Stop(ForegroundServer& server, RestartClock& clock, std::ostream& err) {
  server.PassOnStopRequest();
  std::chrono::seconds grace = server.StopGrace();
  RunEnd result;
  std::optional<platform::ProcessEnd> end = WaitUntil(server, clock, clock.Now() + grace);
  if (end) {
    result.stopped = kStoppedWhenAsked;
  } else {
    result.stopped = StoppedForcibly(grace);
    platform::Status killed = server.KillGroup();
    end = WaitUntil(server, clock, clock.Now() + kKillWait);
    if (!end) {
      err << "error: " << ServerNotStopped(killed.message()).text << '\n';
      result.exit_status = platform::ExitStatusOf({.signalled = true, .code = 9});
      return result;
    }
  }
  KillLeftovers(server, err);
  result.exit_status = platform::ExitStatusOf(*end);
  err << result.stopped << '\n';
  return result;
}

std::string HowItEnded(const platform::ProcessEnd& end) {
  return end.signalled ? "ended on signal " + std::to_string(end.code)
                       : "exited with status " + std::to_string(end.code);
}

}  // namespace

std::chrono::seconds PauseBefore(int failures) {
  std::chrono::seconds pause{1};
  for (int i = 1; i < failures && pause < kLongestPause; ++i) pause *= 2;
  return std::min(pause, kLongestPause);
}

RunEnd RunInForeground(ForegroundServer& server, const RestartPolicy& policy, RestartClock& clock,
                       std::ostream& err) {
  std::deque<Clock::time_point> failures;
  for (;;) {
    std::optional<platform::ProcessEnd> end = server.WaitForEnd(kForever);
    if (!end) {
      if (server.stop_asked()) return Stop(server, clock, err);
      continue;
    }
    // Its end is its group's: nothing it started outlives it unowned.
    KillLeftovers(server, err);
    RunEnd result{.exit_status = platform::ExitStatusOf(*end), .stopped = {}};
    bool clean = !end->signalled && end->code == 0;
    if (server.stop_asked()) {
      result.stopped = kStoppedWhenAsked;
      err << result.stopped << '\n';
      return result;
    }
    if (clean || !policy.on_failure) return result;

    auto now = clock.Now();
    failures.push_back(now);
    while (now - failures.front() >= policy.window) failures.pop_front();
    int count = static_cast<int>(failures.size());
    std::string within = " within " + std::to_string(policy.window.count()) + " s";
    if (count >= policy.max_failures) {
      err << "error: The server " << HowItEnded(*end) << ": " << count << " failures" << within
          << ", so it is not started again.\n";
      return result;
    }
    std::chrono::seconds pause = PauseBefore(count);
    err << "warning: The server " << HowItEnded(*end) << " (failure " << count << " of "
        << policy.max_failures << within << "); starting it again in " << pause.count() << " s.\n";
    clock.Pause(pause);
    if (server.stop_asked()) {
      result.stopped = kStoppedBetweenStarts;
      err << result.stopped << '\n';
      return result;
    }
    platform::Status started = server.StartAgain();
    if (!started.ok()) {
      err << "error: " << ServerStartFailed(started.message()).text << '\n';
      return result;
    }
  }
}

}  // namespace hostdeck
