/*
 * Writes a whole buffer to a descriptor with SIGPIPE blocked for the calling thread, so a reader
 * that has gone yields an EPIPE Status instead of ending the process.
 */
#include "platform/posix/write_all.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/posix/errno_status.h"

namespace platform {

Status WriteAll(int fd, std::string_view data, const std::string& what, std::size_t* written) {
  // SIGPIPE is held back while we write, and taken away if a write raised it.
  sigset_t pipe_signal, previous;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  Status status;
  std::size_t total = 0;
  while (!data.empty()) {
    ssize_t wrote = write(fd, data.data(), data.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      status = ErrnoStatus(what, errno);
      if (errno == EPIPE) {
        timespec now = {0, 0};
        // A zero-timeout sigtimedwait takes the SIGPIPE this write left pending, so it does not
        // fire once the old mask is back.
        sigtimedwait(&pipe_signal, nullptr, &now);
      }
      break;
    }
    data.remove_prefix(static_cast<std::size_t>(wrote));
    total += static_cast<std::size_t>(wrote);
  }
  // The caller's signal mask is restored on every path, errors included.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (written != nullptr) *written = total;
  return status;
}

}  // namespace platform
