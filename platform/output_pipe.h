// OutputPipe: a pipe that the servers this program starts write their output
// into (ChildProcess::Start) and that this program reads, for their logs.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>

#include "platform/status.h"

namespace platform {

class OutputPipe {
 public:
  // On failure *status says why and the result is null.
  static std::unique_ptr<OutputPipe> Create(Status* status);

  virtual ~OutputPipe() = default;

  // Reads what has come, at most `buffer`'s size, waiting at most `wait` for
  // something to come; *count is 0 when nothing came. *closed is true once
  // every writer has closed its end (after CloseWriting) and all is read.
  virtual Status Read(std::span<char> buffer, std::chrono::milliseconds wait, size_t* count,
                      bool* closed) = 0;
  // Closes our own end for writing, once no more servers are started into it.
  virtual void CloseWriting() = 0;
};

}  // namespace platform
