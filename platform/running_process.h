// RunningProcess: a process found again by the identity recorded when it was
// started, which may be any user's program, not a child of ours. A process id
// that the system has given to another program since is never taken for it.
#pragma once

#include <chrono>
#include <memory>

#include "platform/process.h"
#include "platform/status.h"

namespace platform {

class RunningProcess {
 public:
  // The process while it runs. Null with *status ok when it has ended or its
  // id now belongs to another process; null with *status failed when the
  // system cannot tell. Held open, the result keeps meaning that process even
  // if it ends and its id is given again.
  static std::unique_ptr<RunningProcess> Open(const ProcessIdentity& identity, Status* status);

  virtual ~RunningProcess() = default;

  // A polite request to end: SIGTERM; on Windows Ctrl+C in its console (for
  // which this program leaves its own console for a moment).
  virtual Status AskToStop() = 0;
  // SIGKILL; TerminateProcess on Windows.
  virtual Status Kill() = 0;
  // True once it has ended, waiting at most `limit`.
  virtual bool WaitForEnd(std::chrono::milliseconds limit) = 0;
};

}  // namespace platform
