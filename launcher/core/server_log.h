// ServerLog: the output of a server that hostdeck-cli runs on its own, kept
// in a log file of bounded size with a bounded number of older ones: each
// launch begins a new log with one line of its own (the UTC time and the
// command line with passwords masked), and a log that reaches the size limit
// goes on in a new one. The older logs are <log>.1 (the newest) to <log>.N;
// what would be older still is deleted. Nothing is held back: the server's
// output is written as it comes, so a server writing faster than the disk
// waits only as long as the disk makes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/appending_file.h"
#include "platform/status.h"

namespace hostdeck {

struct LogLimits {
  std::uint64_t size = 16 << 20;  // bytes in one log, its first line included
  int keep = 5;                   // older logs kept

  bool operator==(const LogLimits&) const = default;
};

class ServerLog {
 public:
  // Moves the logs one place back (the current one to <path>.1) and begins a
  // new one at `path` with `first_line`. REQUIRES: limits.size > first_line.
  static std::unique_ptr<ServerLog> Begin(std::string path, const LogLimits& limits,
                                          std::string_view first_line, platform::Status* status);

  // Appends the server's output, going on in a new log whenever the current
  // one would grow beyond the limit.
  platform::Status Append(std::string_view output);

 private:
  ServerLog(std::string path, const LogLimits& limits) : path_(std::move(path)), limits_(limits) {}
  platform::Status Rotate();

  std::string path_;
  LogLimits limits_;
  std::unique_ptr<platform::AppendingFile> file_;
};

}  // namespace hostdeck
