// The per-user folder where a program keeps what it knows about what it runs
// (records, logs): ${XDG_STATE_HOME:-$HOME/.local/state}/<application> on
// POSIX, %LOCALAPPDATA%\<application> on Windows.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// The folder, made with its parents when absent (on POSIX readable by the
// owner alone). On failure *status says why and the result is empty.
std::string StateFolder(std::string_view application, Status* status);

}  // namespace platform
