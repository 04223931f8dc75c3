// StopRequests: the operator's requests that this program stop (SIGTERM,
// SIGINT and SIGHUP; on Windows Ctrl+C, Ctrl+Break and the console's close),
// caught instead of ending the program, to be passed on to the server it runs.
#pragma once

#include <chrono>
#include <memory>

#include "platform/child_process.h"

namespace platform {

class StopRequests {
 public:
  // Catches the requests until the result is destroyed, which restores what
  // they did before. REQUIRES: one at a time.
  static std::unique_ptr<StopRequests> Catch();

  virtual ~StopRequests() = default;

  // Whether a request came.
  virtual bool asked() const = 0;
  // Passes the last request on to `child`'s whole group: the same signal on
  // POSIX. On Windows the child shares our console, where the request came
  // from, and has it already.
  virtual void PassOnTo(ChildProcess& child) = 0;
  // Waits `duration`, or until a request comes that this wait has not seen
  // yet, or, with a `child`, until its first process ends.
  virtual void WaitFor(std::chrono::milliseconds duration, ChildProcess* child = nullptr) = 0;
};

}  // namespace platform
