// ProcessGroup: what runs of a server that ChildProcess started, found again
// from another program by the identity of its first process: the processes of
// its process group (POSIX) that did not begin before it; on Windows the first
// process alone (the rest is in a job that ends with the server's owner).
// Status and stop use it when the owner is gone.
#pragma once

#include <chrono>
#include <memory>

#include "platform/process.h"
#include "platform/status.h"

namespace platform {

class ProcessGroup {
 public:
  // The group while any of it runs. Null with *status ok when nothing of it
  // runs; null with *status failed when the system cannot tell.
  static std::unique_ptr<ProcessGroup> Open(const ProcessIdentity& first, Status* status);

  virtual ~ProcessGroup() = default;

  // A polite request to end, to every process of it: SIGTERM; on Windows
  // Ctrl+C in its console.
  virtual Status AskToStop() = 0;
  // SIGKILL to every process of it; TerminateProcess on Windows.
  virtual Status Kill() = 0;
  // True once nothing of it runs, waiting at most `limit`.
  virtual bool WaitForEnd(std::chrono::milliseconds limit) = 0;
};

}  // namespace platform
