// What the Windows implementations of process start share.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/status.h"

namespace platform {

// CreateProcess of CommandLineOf(executable, arguments) with the executable
// named apart; handles are inherited when `startup` names standard handles.
Status CreateProcessFor(const std::string& executable, std::string_view arguments, DWORD flags,
                        STARTUPINFOA* startup, PROCESS_INFORMATION* process);

// The identity of the process behind `process`.
Status IdentifyProcess(HANDLE process, ProcessIdentity* identity);

}  // namespace platform
