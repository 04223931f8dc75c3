// What the Windows implementations of process start share.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/status.h"
#include "platform/windows/handles.h"

namespace platform {

// A process that CreateProcessFor started.
struct StartedProcess {
  KernelHandle handle;
  DWORD id = 0;
};

// CreateProcess of CommandLineOf(executable, arguments) with the executable
// named apart; handles are inherited when `startup` names standard handles.
// The handle of the process's first thread, which nobody here needs, is closed.
Status CreateProcessFor(const std::string& executable, std::string_view arguments, DWORD flags,
                        STARTUPINFOA* startup, StartedProcess* process);

// The identity of the process behind `process`.
Status IdentifyProcess(HANDLE process, ProcessIdentity* identity);

}  // namespace platform
