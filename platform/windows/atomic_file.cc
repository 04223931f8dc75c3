/*
 * Replaces a file so that readers see either its old contents or the whole new ones. Open makes a
 * fresh temporary file beside the target, Append fills it, and Commit flushes it and renames it
 * over the target through its handle. A writer that goes without a successful Commit deletes its
 * temporary file. Each Open first deletes the temporaries that crashed writers left.
 */
#include "platform/atomic_file.h"

#include <windows.h>

#include <cstddef>
#include <vector>

#include "platform/common/temp_name.h"
#include "platform/windows/handles.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

// A running writer holds its file open without sharing, so deleting it fails;
// what can be deleted is a crashed writer's leftover.
void RemoveLeftovers(const std::string& folder, const std::string& target_name) {
  WIN32_FIND_DATAA found;
  // The wildcard takes names of the form ".target.*.tmp" in the folder. IsTempNameFor then checks
  // each one more strictly, so a file that merely fits the wildcard is left alone.
  FileSearch search(FindFirstFileA((folder + "\\." + target_name + ".*.tmp").c_str(), &found));
  if (!search) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        IsTempNameFor(found.cFileName, target_name, true)) {
      DeleteFileA((folder + "\\" + found.cFileName).c_str());
    }
  } while (FindNextFileA(search.Get(), &found));
}

class WindowsAtomicFileWriter final : public AtomicFileWriter {
 public:
  WindowsAtomicFileWriter(std::string path, std::string temp_path, KernelHandle file)
      : path_(std::move(path)), temp_path_(std::move(temp_path)), file_(std::move(file)) {}

  ~WindowsAtomicFileWriter() override {
    // Opened without sharing, the file cannot be deleted by name while open.
    file_.Reset();
    // Without a commit the temporary file goes, and the target stays as it was.
    if (!committed_) DeleteFileA(temp_path_.c_str());
  }

  Status Append(std::string_view data) override {
    while (!data.empty()) {
      // The chunk is capped at 0x40000000 bytes to fit WriteFile's DWORD count.
      DWORD chunk = data.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(data.size());
      DWORD written = 0;
      if (!WriteFile(file_.Get(), data.data(), chunk, &written, nullptr)) {
        return WindowsErrorStatus("Cannot write " + path_, GetLastError());
      }
      data.remove_prefix(written);
    }
    return Status::Ok();
  }

  Status Commit() override {
    // The data reaches the disk before the target's name points at it.
    if (!FlushFileBuffers(file_.Get())) {
      return WindowsErrorStatus("Cannot write " + path_, GetLastError());
    }
    // Renamed through the handle, still held, so that no other writer can take
    // it for a leftover between its last write and the rename.
    int length =
        MultiByteToWideChar(CP_ACP, 0, path_.data(), static_cast<int>(path_.size()), nullptr, 0);
    // FILE_RENAME_INFO ends in a wide-character name of variable length. The buffer therefore
    // holds the header up to FileName plus the characters and a terminator: a 10-character path
    // takes offsetof + 22 bytes.
    std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) +
                                  (static_cast<size_t>(length) + 1) * sizeof(WCHAR));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // ReplaceIfExists lets the rename overwrite an existing target in one step.
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    // FileNameLength counts bytes, without the terminator.
    rename->FileNameLength = static_cast<DWORD>(length) * sizeof(WCHAR);
    MultiByteToWideChar(CP_ACP, 0, path_.data(), static_cast<int>(path_.size()), rename->FileName,
                        length);
    rename->FileName[length] = L'\0';
    if (!SetFileInformationByHandle(file_.Get(), FileRenameInfo, rename,
                                    static_cast<DWORD>(buffer.size()))) {
      return WindowsErrorStatus("Cannot replace " + path_, GetLastError());
    }
    // It is set only after the rename succeeds, so a failed Commit leaves the destructor to delete
    // the temporary file.
    committed_ = true;
    file_.Reset();
    return Status::Ok();
  }

 private:
  std::string path_;
  std::string temp_path_;
  KernelHandle file_;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<AtomicFileWriter> AtomicFileWriter::Open(const std::string& path, Permissions,
                                                         Status* status) {
  // Either separator is accepted. With none, the temporary file goes into the current folder, ".".
  size_t separator = path.find_last_of("\\/");
  std::string folder = separator == std::string::npos ? "." : path.substr(0, separator);
  std::string target_name = separator == std::string::npos ? path : path.substr(separator + 1);
  RemoveLeftovers(folder, target_name);
  // Up to 100 fresh names are tried. CREATE_NEW fails with ERROR_FILE_EXISTS when a name is taken,
  // which moves on to the next name; any other error stops at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = folder + "\\" + NewTempName(target_name);
    // Share mode 0 keeps everyone else from opening or deleting the file while this writer holds
    // it. DELETE access is what lets Commit rename it by handle.
    KernelHandle file(CreateFileA(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
      *status = Status::Ok();
      return std::make_unique<WindowsAtomicFileWriter>(path, temp, std::move(file));
    }
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  *status = WindowsErrorStatus("Cannot create a file beside " + path, GetLastError());
  return nullptr;
}

}  // namespace platform
