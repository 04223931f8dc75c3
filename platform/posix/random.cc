/*
 * Fills the whole span from getrandom, looping because a call may return fewer bytes than asked
 * and retrying when a signal interrupts it.
 */
#include "platform/random.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/posix/errno_status.h"

namespace platform {

Status FillRandom(std::span<unsigned char> bytes) {
  while (!bytes.empty()) {
    ssize_t count = getrandom(bytes.data(), bytes.size(), 0);
    if (count < 0) {
      if (errno == EINTR) continue;
      return ErrnoStatus("Cannot get random bytes from the system", errno);
    }
    bytes = bytes.subspan(static_cast<size_t>(count));
  }
  return Status::Ok();
}

}  // namespace platform
