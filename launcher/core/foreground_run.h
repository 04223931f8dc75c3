// The run of a server by its owner: watched until it ends, started again
// after a failure when the operator asked for that, and stopped whole when
// the operator asks: the request goes to the server's whole group, which gets
// a grace period to end and is then killed. Watched, the server is also
// asked through the game's query protocol every few seconds: its first answer
// makes it ready, and one that stops answering (or never begins to) is hung,
// stopped alike and counted as a failure. The policy is decided here, with the
// time, the server and its answers given, so that tests drive it with a clock
// of their own.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "launcher/core/run_news.h"
#include "launcher/core/server_query.h"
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

  bool operator==(const RestartPolicy&) const = default;
};

inline constexpr std::chrono::seconds kLongestPause{60};

// "--watch": the server is asked every `interval`; it must answer within
// `start_grace` of its start, and is hung once it has not answered for
// `hang_after`. A late answer, or an answer to every other question, is no hang.
struct WatchPolicy {
  bool enabled = false;
  std::chrono::seconds interval{5};
  std::chrono::seconds start_grace{120};
  std::chrono::seconds hang_after{60};

  bool operator==(const WatchPolicy&) const = default;
};

// Asks the running server, bounded in time.
class ServerProbe {
 public:
  virtual ~ServerProbe() = default;
  virtual QueryResult Ask() = 0;
};
// How long a stopped server's group may take to end after it is killed.
inline constexpr std::chrono::seconds kKillWait{10};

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

// The server a run watches, started once already.
class ForegroundServer {
 public:
  virtual ~ForegroundServer() = default;
  // Waits until the server's first process ends (its end), a new stop request
  // comes or `limit` has passed (nothing).
  virtual std::optional<platform::ProcessEnd> WaitForEnd(std::chrono::milliseconds limit) = 0;
  // The running server's first process.
  virtual std::int64_t pid() const = 0;
  // Whether the operator asked to stop.
  virtual bool stop_asked() const = 0;
  // Passes the operator's request on to the server's whole group.
  virtual void PassOnStopRequest() = 0;
  // Asks the server's whole group to end, of our own accord (a hang).
  virtual void AskToStop() = 0;
  // How long the group may take to end once asked.
  virtual std::chrono::seconds StopGrace() = 0;
  // Kills what is left of the server's group: all of it while it runs, what
  // it left behind once it ended.
  virtual platform::Status KillGroup() = 0;
  // Starts it again as it was started.
  virtual platform::Status StartAgain() = 0;
};

// How a run ended.
struct RunEnd {
  int exit_status = 0;  // of the server's last end (ExitStatusOf)
  // The operator's stop, as "stop" reports it; empty when the run ended
  // otherwise.
  std::string stopped;
};

// What a run is given besides the server and the time.
struct RunWatch {
  WatchPolicy policy;
  ServerProbe* probe = nullptr;  // REQUIRES: set when the policy is enabled
  RunListener* listener = nullptr;
  // Where the line "ready: ..." goes at the server's first answer after each start.
  std::ostream* out = nullptr;
};

// Watches `server` until the run ends, telling on `err` why it restarts, gives
// up, is taken for hung or how a stop went.
RunEnd RunInForeground(ForegroundServer& server, const RestartPolicy& policy, RestartClock& clock,
                       std::ostream& err, const RunWatch& watch = {});

}  // namespace hostdeck
