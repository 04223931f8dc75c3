// ChildProcess: a server run as this program's child, in a group of its own
// with whatever it starts (POSIX: a process group; Windows: a job object), so
// that a stop reaches all of it and nothing of it is left where no one sees
// it: when this program dies, however it dies, the child's first process is
// killed (POSIX) or the whole job is (Windows).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/output_pipe.h"
#include "platform/process.h"
#include "platform/status.h"

namespace platform {

// How a process ended.
struct ProcessEnd {
  bool signalled = false;  // POSIX: ended by a signal; never on Windows
  int code = 0;            // its exit status, or the number of the signal

  bool operator==(const ProcessEnd&) const = default;
};

// The exit status a shell reports for a process that ended so: its own exit
// status, or 128 and the signal's number.
inline int ExitStatusOf(const ProcessEnd& end) { return end.signalled ? 128 + end.code : end.code; }

class ChildProcess {
 public:
  // Starts `executable` with exactly the arguments of `arguments`, found and
  // started as StartProcess does (through `wine` for a Windows program on
  // POSIX), held: the process exists, with its identity, but begins the
  // program only at Run(), so that it can be recorded first. Its standard
  // output and error go into `output`, or with null where ours go; its
  // standard input is empty with `output`, else ours (on POSIX empty too when
  // ours is a terminal, which a process outside the terminal's group must not
  // read). On Windows it shares our console. On failure *status says why and
  // the result is null.
  static std::unique_ptr<ChildProcess> Start(const std::string& executable,
                                             std::string_view arguments, OutputPipe* output,
                                             Status* status);

  // Kills whatever is left of its group: nothing of it outlives its owner.
  virtual ~ChildProcess() = default;

  virtual const ProcessIdentity& identity() const = 0;
  // Lets the held process begin the program; failed when the program could
  // not be started, and then the process has ended.
  virtual Status Run() = 0;
  // Its end once the first process has ended (without waiting; every later
  // call answers the same), nothing while it runs.
  virtual std::optional<ProcessEnd> Ended() = 0;
  // Asks every process of its group to end, of our own accord: SIGTERM; on
  // Windows Ctrl+C in the console it shares with us, which we do not take for
  // a request of the operator's.
  virtual Status AskToStop() = 0;
  // Kills every process of its group that is left (SIGKILL; TerminateJobObject).
  virtual Status KillGroup() = 0;
};

}  // namespace platform
