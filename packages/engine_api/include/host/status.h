// Status: what an operation of the host reports: success, or a failure with
// a message that says what and why.
#pragma once

#include "core/core.h"

namespace engine_host {

class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(const FString& message) {
    Status status;
    status.ok_ = false;
    status.message_ = message;
    return status;
  }

  bool ok() const { return ok_; }
  // "" for success.
  const char* message() const { return *message_; }

 private:
  bool ok_ = true;
  FString message_;
};

}  // namespace engine_host
