/*
 * Windows versions of plain file queries and operations: whether a file exists, the files in a
 * folder, whether a file may be written, and deletion. Two path helpers return paths unchanged,
 * and the Program Files folder is a fixed path.
 */
#include "platform/files.h"

#include <windows.h>

#include "platform/windows/handles.h"
#include "platform/windows/win_status.h"

namespace platform {

bool FileExist(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  // An empty path answers false without asking the system, and a folder does not count as a file.
  return !path.empty() && GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) &&
         (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // The "\\*" pattern lists every entry, and folders, "." and ".." among them, are skipped. A
  // folder that cannot be searched gives an empty list.
  FileSearch search(FindFirstFileA((folder + "\\*").c_str(), &found));
  if (!search) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
  } while (FindNextFileA(search.Get(), &found));
  return names;
}

bool FileWritable(const std::string& path) {
  // Writable here means that the path exists, is not a folder and lacks the read-only attribute;
  // access rights are not checked.
  DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

Status RemoveFile(const std::string& path) {
  // A missing or read-only file is refused with its own message before DeleteFileA is called.
  if (!FileWritable(path)) return Status::Error("Cannot delete " + path + ": missing or read-only");
  if (!DeleteFileA(path.c_str()))
    return WindowsErrorStatus("Cannot delete " + path, GetLastError());
  return Status::Ok();
}

// The path is returned as given, without asking the file system.
std::string ResolvePath(const std::string& path) { return path; }

std::string NativeRelativePath(std::string_view relative) { return std::string(relative); }

std::string ProgramFilesFolder() { return "C:\\Program Files"; }

}  // namespace platform
