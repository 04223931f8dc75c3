/*
 * Takes an exclusive flock on a regular file without waiting, creating the file with owner-only
 * permissions if it is absent; the lock lasts as long as the returned object holds the descriptor.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"

namespace platform {
namespace {

class PosixFileLock final : public FileLock {
 public:
  explicit PosixFileLock(FileDescriptor fd) : fd_(std::move(fd)) {}

 private:
  FileDescriptor fd_;  // the lock goes with it
};

}  // namespace

// A null result with an Ok status means someone else holds the lock; a null with an error means
// the open, the check or the flock failed.
std::unique_ptr<FileLock> FileLock::TryTake(const std::string& path, Status* status) {
  *status = Status::Ok();
  // Non-blocking, so that a pipe in its place is refused instead of waited on.
  FileDescriptor fd(
      open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
  if (!fd) {
    *status = ErrnoStatus("Cannot open " + path, errno);
    return nullptr;
  }
  struct stat info;
  if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    *status = Status::Error("Cannot lock " + path + ": not a regular file");
    return nullptr;
  }
  // An interrupted flock is retried; EWOULDBLOCK returns with the status still Ok.
  while (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return nullptr;
    if (errno != EINTR) {
      *status = ErrnoStatus("Cannot lock " + path, errno);
      return nullptr;
    }
  }
  return std::make_unique<PosixFileLock>(std::move(fd));
}

}  // namespace platform
