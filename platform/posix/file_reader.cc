/*
 * Opens a regular file for reading, under the path ResolvePath finds for it, and reads it piece by
 * piece, retrying reads that a signal interrupts.
 */
#include "platform/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"

namespace platform {
namespace {

class PosixFileReader final : public FileReader {
 public:
  PosixFileReader(std::string path, FileDescriptor fd)
      : path_(std::move(path)), fd_(std::move(fd)) {}

  // A count of 0 with an Ok status is the end of the file; on an error the count is also 0.
  Status Read(std::span<char> buffer, size_t* count) override {
    for (;;) {
      ssize_t got = read(fd_.Get(), buffer.data(), buffer.size());
      if (got >= 0) {
        *count = static_cast<size_t>(got);
        return Status::Ok();
      }
      if (errno != EINTR) {
        *count = 0;
        return ErrnoStatus("Cannot read " + path_, errno);
      }
    }
  }

 private:
  std::string path_;
  FileDescriptor fd_;
};

}  // namespace

std::unique_ptr<FileReader> FileReader::Open(const std::string& path, Status* status) {
  // Non-blocking, so that opening a pipe without a writer returns at once.
  FileDescriptor fd(open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) {
    *status = ErrnoStatus("Cannot open " + path, errno);
    return nullptr;
  }
  struct stat info;
  // Only regular files pass, so the O_NONBLOCK flag left on the descriptor has no effect on the
  // reads that follow.
  if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    *status = Status::Error("Cannot read " + path + ": not a regular file");
    return nullptr;
  }
  *status = Status::Ok();
  // Messages name the path as the caller gave it, not as it was resolved.
  return std::make_unique<PosixFileReader>(path, std::move(fd));
}

}  // namespace platform
