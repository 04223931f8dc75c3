// What the Windows implementations of the server's start and of its wait share.
#pragma once

#include <windows.h>

#include "platform/child_process.h"
#include "platform/output_pipe.h"

namespace platform {

// The process handle of `child`'s first process, signalled once it has ended.
HANDLE ProcessHandleOf(ChildProcess& child);

// The end of `pipe` that servers write into (inheritable).
HANDLE WritingEndOf(OutputPipe& pipe);

}  // namespace platform
