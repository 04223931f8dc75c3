// What the Windows implementations of process start share.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/status.h"

namespace platform {

// CreateProcess of CommandLineOf(executable, arguments) with the executable
// named apart. When `startup` names standard handles, they are inherited, and
// only they: no other handle of ours leaks into the program.
Status CreateProcessFor(const std::string& executable, std::string_view arguments, DWORD flags,
                        STARTUPINFOA* startup, PROCESS_INFORMATION* process);

// The identity of the process behind `process`.
Status IdentifyProcess(HANDLE process, ProcessIdentity* identity);

// Ctrl+C in the console of process `pid`, which only a program attached to
// that console can press; we leave ours for the moment and ignore the one we
// press ourselves.
Status PressCtrlCInConsoleOf(DWORD pid);

}  // namespace platform
