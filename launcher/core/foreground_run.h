// The foreground run: the server as our child, watched until it ends, and
// started again after a failure when the operator asked for that. The policy
// is decided here, with the time and the server given, so that tests drive it
// with a clock of their own.
#pragma once

#include <chrono>
#include <iosfwd>

#include "platform/child_process.h"
#include "platform/status.h"

namespace hostdeck {

// "--restart on-failure": a server that fails is started again after a pause
// that doubles with each failure within the window (1 s, 2 s, 4 s ... at most
// kLongestPause); the failure that makes max_failures within the window ends
// the run. A failure is an exit status other than 0 or an end by a signal that
// the operator did not send; a clean exit or the operator's request to stop
// ends the run without a restart.
struct RestartPolicy {
  bool on_failure = false;
  int max_failures = 5;
  std::chrono::seconds window{600};
};

inline constexpr std::chrono::seconds kLongestPause{60};

// The pause before the restart that follows the `failures`-th failure within
// the window (counted from 1).
std::chrono::seconds PauseBefore(int failures);

class RestartClock {
 public:
  virtual ~RestartClock() = default;
  virtual std::chrono::steady_clock::time_point Now() = 0;
  // Waits `pause`, or less when the operator asks to stop meanwhile.
  virtual void Pause(std::chrono::seconds pause) = 0;
};

// The server a foreground run watches, started once already.
class ForegroundServer {
 public:
  virtual ~ForegroundServer() = default;
  // Waits for the running server to end.
  virtual platform::ProcessEnd WaitForEnd() = 0;
  // Starts it again as it was started.
  virtual platform::Status StartAgain() = 0;
  // Whether the operator asked us to stop (and the request went on to the server).
  virtual bool stop_asked() const = 0;
};

// Watches `server` until the run ends, telling on `err` why it restarts or
// gives up; the result is the exit status of its last end (ExitStatusOf).
int RunInForeground(ForegroundServer& server, const RestartPolicy& policy, RestartClock& clock,
                    std::ostream& err);

}  // namespace hostdeck
