/*
 * Opens a file for appending and tracks its length. Open creates it with mode 0600 and refuses
 * anything that is not a regular file. The size starts at fstat's length, and each Append adds the
 * bytes it wrote.
 */
#include "platform/appending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"
#include "platform/posix/write_all.h"

namespace platform {
namespace {

class PosixAppendingFile final : public AppendingFile {
 public:
  PosixAppendingFile(std::string path, FileDescriptor fd, std::uint64_t size)
      : path_(std::move(path)), fd_(std::move(fd)), size_(size) {}

  Status Append(std::string_view data) override {
    std::size_t written = 0;
    Status status = WriteAll(fd_.Get(), data, "Cannot write " + path_, &written);
    // Counts bytes written even when WriteAll fails partway, so size() keeps matching the file.
    size_ += written;
    return status;
  }

  std::uint64_t size() const override { return size_; }

 private:
  std::string path_;
  FileDescriptor fd_;
  std::uint64_t size_;
};

}  // namespace

std::unique_ptr<AppendingFile> AppendingFile::Open(const std::string& path, Status* status) {
  // Non-blocking, so that a pipe in its place is refused instead of waited on.
  FileDescriptor fd(
      open(path.c_str(),
           O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
  // O_NOFOLLOW makes a symbolic link in the path's place fail here.
  if (!fd) {
    *status = ErrnoStatus("Cannot open " + path, errno);
    return nullptr;
  }
  struct stat info;
  // fstat checks the opened descriptor itself, not whatever the path names now.
  if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    *status = Status::Error("Cannot write " + path + ": not a regular file");
    return nullptr;
  }
  *status = Status::Ok();
  return std::make_unique<PosixAppendingFile>(path, std::move(fd),
                                              static_cast<std::uint64_t>(info.st_size));
}

}  // namespace platform
