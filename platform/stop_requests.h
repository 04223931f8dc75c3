// StopRequests: the operator's requests that this program stop (SIGTERM,
// SIGINT and SIGHUP; on Windows Ctrl+C, Ctrl+Break and the console's close),
// caught instead of ending the program, and passed on to the child it runs.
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

  // The child that a request is passed on to from now on; null for none. A
  // request that came before is passed on at once. On POSIX a signal is sent
  // on unless the terminal sent it to the whole process group, which the child
  // is in; on Windows the child shares our console and gets its events itself.
  // REQUIRES: `child` outlives its turn here.
  virtual void PassOnTo(ChildProcess* child) = 0;
  // Whether a request came.
  virtual bool asked() const = 0;
  // Waits `duration`, or until a request comes.
  virtual void WaitFor(std::chrono::milliseconds duration) = 0;
};

}  // namespace platform
