// What the POSIX implementations share to start programs and to find them
// again in /proc.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"
#include "platform/status.h"

namespace platform {

// The file to execute and the arguments it gets for `executable` with the
// argument text `arguments`, as process.h says: the file found whatever its
// case, through `wine` for a Windows program.
struct PreparedProgram {
  std::string program;
  std::vector<std::string> args;

  // What exec takes: pointers into `args`, then a null one.
  std::vector<char*> Argv() {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
  }
};
PreparedProgram PrepareProgram(const std::string& executable, std::string_view arguments);

struct SpawnOptions {
  bool own_session = true;  // else in our process group, as a shell's job is
  // Descriptors for the child's standard streams; -1: ours.
  int input = -1;
  int output = -1;
  int error = -1;
};

// Starts `executable` with the arguments of `arguments` by posix_spawn, with
// default signal handling and no blocked signals. *pid is the child.
Status Spawn(const std::string& executable, std::string_view arguments, const SpawnOptions& options,
             pid_t* pid);

// A process as /proc/<pid>/stat tells it.
struct ProcessState {
  enum class Kind { kRuns, kEnded, kUnknown };
  Kind kind = Kind::kUnknown;  // kEnded: none has the id, or it waits to be reaped
  ProcessIdentity identity;    // while it runs
  pid_t group = 0;             // its process group, while it runs
};

// How `pid` fares; kUnknown comes with a failed Status saying why.
Status ReadProcessState(pid_t pid, ProcessState* state);

// The identity of the running process `pid`; failed when there is none, or it
// has ended and waits to be reaped, or it cannot be read.
Status IdentifyProcess(pid_t pid, ProcessIdentity* identity);

// Whether identity `later` is of a process that began at or after `earlier`
// (both of this boot).
bool BeganNoEarlier(const ProcessIdentity& later, const ProcessIdentity& earlier);

}  // namespace platform
