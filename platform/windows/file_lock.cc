/*
 * Takes an exclusive lock on the first byte of a file without waiting, creating the file when
 * absent. The returned object holds the handle, and the lock lasts as long as that handle stays
 * open.
 */
#include "platform/file_lock.h"

#include <windows.h>

#include "platform/windows/handles.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

class WindowsFileLock final : public FileLock {
 public:
  explicit WindowsFileLock(KernelHandle file) : file_(std::move(file)) {}

 private:
  KernelHandle file_;  // the lock goes with it
};

}  // namespace

std::unique_ptr<FileLock> FileLock::TryTake(const std::string& path, Status* status) {
  *status = Status::Ok();
  // The broad sharing lets other processes open the same file to try for the lock themselves.
  KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    *status = WindowsErrorStatus("Cannot open " + path, GetLastError());
    return nullptr;
  }
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
    *status = Status::Error("Cannot lock " + path + ": not a regular file");
    return nullptr;
  }
  OVERLAPPED start = {};
  // LOCKFILE_FAIL_IMMEDIATELY returns at once when another handle holds the lock. The lock covers
  // one byte at offset 0.
  if (!LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                  &start)) {
    DWORD error = GetLastError();
    // A lock held elsewhere answers null with an Ok status. Callers tell it from a real failure by
    // the status.
    if (error != ERROR_LOCK_VIOLATION) *status = WindowsErrorStatus("Cannot lock " + path, error);
    return nullptr;
  }
  return std::make_unique<WindowsFileLock>(std::move(file));
}

}  // namespace platform
