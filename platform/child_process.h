// ChildProcess: a program started as this program's child and waited for, as
// a supervisor runs a service: it shares our standard streams (so its output
// goes wherever ours goes), and its end and exit status are ours to see.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/status.h"

namespace platform {

// How a process ended.
struct ProcessEnd {
  bool signalled = false;  // POSIX: ended by a signal; never on Windows
  int code = 0;            // its exit status, or the number of the signal
};

// The exit status a shell reports for a process that ended so: its own exit
// status, or 128 and the signal's number.
inline int ExitStatusOf(const ProcessEnd& end) { return end.signalled ? 128 + end.code : end.code; }

class ChildProcess {
 public:
  // Starts `executable` with exactly the arguments of `arguments`, found and
  // started as StartProcess does (through `wine` for a Windows program on
  // POSIX), but in this program's session and console, with our standard
  // input, output and error. On failure *status says why and the result is
  // null.
  static std::unique_ptr<ChildProcess> Start(const std::string& executable,
                                             std::string_view arguments, Status* status);

  // A child that has not been waited for is left running.
  virtual ~ChildProcess() = default;

  virtual const ProcessIdentity& identity() const = 0;
  // Waits for the end; every later call answers the same.
  virtual ProcessEnd Wait() = 0;
  // SIGKILL; TerminateProcess on Windows.
  virtual Status Kill() = 0;
};

}  // namespace platform
