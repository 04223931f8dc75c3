#include "launcher/core/foreground_run.h"

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>

#include "launcher/core/message.h"

namespace hostdeck {
namespace {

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

int RunInForeground(ForegroundServer& server, const RestartPolicy& policy, RestartClock& clock,
                    std::ostream& err) {
  std::deque<std::chrono::steady_clock::time_point> failures;
  for (;;) {
    platform::ProcessEnd end = server.WaitForEnd();
    int status = platform::ExitStatusOf(end);
    bool clean = !end.signalled && end.code == 0;
    if (clean || server.stop_asked() || !policy.on_failure) return status;

    auto now = clock.Now();
    failures.push_back(now);
    while (now - failures.front() >= policy.window) failures.pop_front();
    int count = static_cast<int>(failures.size());
    std::string within = " within " + std::to_string(policy.window.count()) + " s";
    if (count >= policy.max_failures) {
      err << "error: The server " << HowItEnded(end) << ": " << count << " failures" << within
          << ", so it is not started again.\n";
      return status;
    }
    std::chrono::seconds pause = PauseBefore(count);
    err << "warning: The server " << HowItEnded(end) << " (failure " << count << " of "
        << policy.max_failures << within << "); starting it again in " << pause.count() << " s.\n";
    clock.Pause(pause);
    if (server.stop_asked()) return status;
    platform::Status started = server.StartAgain();
    if (!started.ok()) {
      err << "error: " << ServerStartFailed(started.message()).text << '\n';
      return status;
    }
  }
}

}  // namespace hostdeck
