// One write of all of a text to a file descriptor, the POSIX implementations'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// Writes all of `data` to `fd`, again after a signal or a short write; `what`
// names the write in its error. A reader of a pipe that has gone is an error,
// never the end of us by SIGPIPE. `written` (if given) gets what was written,
// also of a write that failed part of the way.
Status WriteAll(int fd, std::string_view data, const std::string& what,
                std::size_t* written = nullptr);

}  // namespace platform
