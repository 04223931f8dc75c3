// AppendingFile: a regular file that this program appends to, such as a log.
// Open never waits: a pipe, a folder or a device in the file's place is
// refused at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

class AppendingFile {
 public:
  // Opens the file for appending, created readable by the owner alone when it
  // is absent. On failure *status says why and the result is null.
  static std::unique_ptr<AppendingFile> Open(const std::string& path, Status* status);

  virtual ~AppendingFile() = default;

  // Writes all of `data` at the end.
  virtual Status Append(std::string_view data) = 0;
  // The file's size: what it held when opened and what was appended since.
  virtual std::uint64_t size() const = 0;
};

}  // namespace platform
