// What the POSIX implementations of the server's start and of its wait share.
#pragma once

#include "platform/child_process.h"
#include "platform/output_pipe.h"

namespace platform {

// A descriptor that polls readable once `child`'s first process has ended;
// -1 where the kernel has no pidfd (before Linux 5.3).
int EndDescriptorOf(ChildProcess& child);
// The process group of `child`.
int GroupOf(const ChildProcess& child);

// The end of `pipe` that servers write into.
int WritingEndOf(OutputPipe& pipe);

}  // namespace platform
