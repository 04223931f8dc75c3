/*
 * Opens an existing disk file for reading and hands out its bytes in order. Each Read continues
 * where the last one stopped and reports how many bytes it put into the buffer. Open refuses
 * anything that is not a disk file.
 */
#include "platform/file_reader.h"

#include <windows.h>

#include "platform/windows/handles.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

class WindowsFileReader final : public FileReader {
 public:
  WindowsFileReader(std::string path, KernelHandle file)
      : path_(std::move(path)), file_(std::move(file)) {}

  Status Read(std::span<char> buffer, size_t* count) override {
    // The request is capped at 0x40000000 bytes to fit ReadFile's DWORD count, so a larger buffer
    // is only partly filled.
    DWORD chunk = buffer.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(buffer.size());
    DWORD got = 0;
    if (!ReadFile(file_.Get(), buffer.data(), chunk, &got, nullptr)) {
      *count = 0;
      return WindowsErrorStatus("Cannot read " + path_, GetLastError());
    }
    *count = got;
    return Status::Ok();
  }

 private:
  std::string path_;
  KernelHandle file_;
};

}  // namespace

std::unique_ptr<FileReader> FileReader::Open(const std::string& path, Status* status) {
  // Others may read along, but nobody may change the file while it is read.
  KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) {
    *status = WindowsErrorStatus("Cannot open " + path, GetLastError());
    return nullptr;
  }
  // Pipes, consoles and devices are refused.
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) {
    *status = Status::Error("Cannot read " + path + ": not a regular file");
    return nullptr;
  }
  *status = Status::Ok();
  return std::make_unique<WindowsFileReader>(path, std::move(file));
}

}  // namespace platform
