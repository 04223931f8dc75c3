// Status: the outcome of a platform operation, success or a failure with a
// message that can be shown to the user as it stands. A Status must be looked
// at: dropping one is a compile error unless it is dropped by IgnoreError().
#pragma once

#include <string>
#include <utility>

namespace platform {

class [[nodiscard]] Status {
 public:
  Status() = default;  // success
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message)); }

  bool ok() const { return !failed_; }
  // Empty for success.
  const std::string& message() const { return message_; }

  // Drops the outcome on purpose. Every caller says why a failure changes
  // nothing for it.
  void IgnoreError() const {}

 private:
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}

  bool failed_ = false;
  std::string message_;
};

}  // namespace platform
