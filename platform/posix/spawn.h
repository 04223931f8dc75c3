// The one way the POSIX implementations start programs.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/status.h"

namespace platform {

struct SpawnOptions {
  bool own_session = true;  // else in our process group, as a shell's job is
  std::string output_file;  // appended to; empty: our standard streams
};

// Starts `executable` with the arguments of `arguments` as process.h says
// (found whatever its case, through `wine` for a Windows program), with
// default signal handling and no blocked signals. *pid is the child.
Status Spawn(const std::string& executable, std::string_view arguments, const SpawnOptions& options,
             pid_t* pid);

// The identity of the running process `pid`; failed when there is none, or it
// has ended and waits to be reaped.
Status IdentifyProcess(pid_t pid, ProcessIdentity* identity);

}  // namespace platform
