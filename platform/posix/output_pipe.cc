/*
 * Gives the parent the reading end of a close-on-exec pipe, and exposes the writing end through
 * WritingEndOf so it can be handed to a spawned process. CloseWriting drops the parent's own
 * writing end; after that, Read can report closed once every other copy is closed too, since a
 * pipe gives end of file only when no writer is left.
 */
#include "platform/output_pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/child_process_posix.h"
#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"

namespace platform {
namespace {

class PosixOutputPipe final : public OutputPipe {
 public:
  PosixOutputPipe(FileDescriptor reading, FileDescriptor writing)
      : reading_(std::move(reading)), writing_(std::move(writing)) {}

  // Waits up to `wait` for data. A timeout, an interrupted wait or EAGAIN returns Ok with count 0
  // and closed false, and only a read of 0 bytes sets closed.
  Status Read(std::span<char> buffer, std::chrono::milliseconds wait, size_t* count,
              bool* closed) override {
    *count = 0;
    *closed = false;
    pollfd readable = {.fd = reading_.Get(), .events = POLLIN, .revents = 0};
    int ready = poll(&readable, 1, static_cast<int>(wait.count()));
    if (ready < 0)
      return errno == EINTR ? Status::Ok() : ErrnoStatus("Cannot wait for output", errno);
    if (ready == 0) return Status::Ok();
    ssize_t got = read(reading_.Get(), buffer.data(), buffer.size());
    if (got < 0) {
      return errno == EINTR || errno == EAGAIN ? Status::Ok()
                                               : ErrnoStatus("Cannot read the output", errno);
    }
    *count = static_cast<size_t>(got);
    *closed = got == 0;
    return Status::Ok();
  }

  void CloseWriting() override { writing_.Reset(); }

  int writing() const { return writing_.Get(); }

 private:
  FileDescriptor reading_;
  FileDescriptor writing_;
};

}  // namespace

// Valid only for pipes made by Create, the only place that makes a PosixOutputPipe.
int WritingEndOf(OutputPipe& pipe) { return static_cast<PosixOutputPipe&>(pipe).writing(); }

std::unique_ptr<OutputPipe> OutputPipe::Create(Status* status) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    *status = ErrnoStatus("Cannot make a pipe for the server's output", errno);
    return nullptr;
  }
  // A failed F_SETPIPE_SZ is ignored and leaves the pipe at its default size.
  FileDescriptor reading(ends[0]), writing(ends[1]);
#ifdef F_SETPIPE_SZ
  // Room for bursts of output while the log is written.
  fcntl(writing.Get(), F_SETPIPE_SZ, 1 << 20);
#endif
  *status = Status::Ok();
  return std::make_unique<PosixOutputPipe>(std::move(reading), std::move(writing));
}

}  // namespace platform
