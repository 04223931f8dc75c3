/*
 * Opens a file for appending, creating it when absent, and wraps its handle in an AppendingFile
 * that writes every byte it is given and keeps a count of the file's size. Open accepts only a
 * disk file and reads its starting size. Each Append then adds the bytes it wrote to that count,
 * which size() returns.
 */
#include "platform/appending_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/handles.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

class WindowsAppendingFile final : public AppendingFile {
 public:
  WindowsAppendingFile(std::string path, KernelHandle file, std::uint64_t size)
      : path_(std::move(path)), file_(std::move(file)), size_(size) {}

  Status Append(std::string_view data) override {
    while (!data.empty()) {
      DWORD written = 0;
      // WriteFile takes a DWORD count, so writes go in pieces of at most 1 << 30 bytes; a 3 GiB
      // string takes three calls.
      DWORD piece = static_cast<DWORD>(std::min<size_t>(data.size(), 1 << 30));
      if (!WriteFile(file_.Get(), data.data(), piece, &written, nullptr)) {
        return WindowsErrorStatus("Cannot write " + path_, GetLastError());
      }
      // A partial write leaves the rest in data for the next pass.
      data.remove_prefix(written);
      size_ += written;
    }
    return Status::Ok();
  }

  std::uint64_t size() const override { return size_; }

 private:
  std::string path_;
  KernelHandle file_;
  std::uint64_t size_;
};

}  // namespace

std::unique_ptr<AppendingFile> AppendingFile::Open(const std::string& path, Status* status) {
  // Asking for FILE_APPEND_DATA without write access makes each write land at the file's end. The
  // sharing flags let others read, write or delete it meanwhile, and OPEN_ALWAYS creates it when
  // absent.
  KernelHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    *status = WindowsErrorStatus("Cannot open " + path, GetLastError());
    return nullptr;
  }
  LARGE_INTEGER size = {};
  // Pipes, consoles and devices are refused, since they have no file size.
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size)) {
    *status = Status::Error("Cannot write " + path + ": not a regular file");
    return nullptr;
  }
  *status = Status::Ok();
  return std::make_unique<WindowsAppendingFile>(path, std::move(file),
                                                static_cast<std::uint64_t>(size.QuadPart));
}

}  // namespace platform
