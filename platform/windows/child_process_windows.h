// What the Windows implementations of the server's start and of its wait share.
#pragma once

#include <windows.h>

#include "platform/child_process.h"
#include "platform/output_pipe.h"
#include "platform/status.h"

namespace platform {

// The process handle of `child`'s first process, signalled once it has ended.
HANDLE ProcessHandleOf(ChildProcess& child);

// Ctrl+C in our console, which the server we share it with gets and our own
// catching of stop requests passes over.
Status PressCtrlCOfOurOwn();

// The end of `pipe` that servers write into (inheritable).
HANDLE WritingEndOf(OutputPipe& pipe);

}  // namespace platform
