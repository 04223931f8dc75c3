// A command line of the operator's, run by the system's shell (/bin/sh -c on
// POSIX, cmd /c on Windows), as hooks are run.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace platform {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `command` with `environment` added to ours, its standard input empty
// and its output on our standard error, and waits for its end, at most
// `limit`: then it is killed with whatever it started. *exit_status is its
// exit status (128 + N when signal N ended it). Failed when it could not be
// started or had to be killed.
Status RunShellCommand(const std::string& command, const Environment& environment,
                       std::chrono::milliseconds limit, int* exit_status);

}  // namespace platform
