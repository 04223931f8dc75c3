/*
 * Looks up files ignoring case: ResolvePath walks a path one component at a time and, where a
 * component does not exist as spelled, takes an entry of its folder whose name matches it ignoring
 * case. The other file functions resolve their path this way before stat, access, unlink or
 * opendir. Backslashes in relative paths become slashes.
 */
#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/common/ascii.h"
#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"

namespace platform {
namespace {

// lstat, so a dangling symbolic link still counts as existing and is never searched for by case.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` without regard to case, or "".
std::string FindIgnoringCase(const std::string& folder, std::string_view name) {
  // An empty folder means the current one; entries come in readdir order, so of two names that
  // differ only in case either may be found.
  FolderStream dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return {};
  std::string found;
  while (dirent* entry = readdir(dir.Get())) {
    if (EqualsIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  return found;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  // A path that exists as spelled comes back unchanged, with no folder scanned.
  if (path.empty() || Exists(path)) return path;
  std::string resolved;
  size_t start = 0;
  if (path.front() == '/') {
    resolved = "/";
    start = 1;
  }
  // Once a component has no match, the rest are kept as given: "/Home/User/new.txt" becomes
  // "/home/user/new.txt" when only the two folders exist.
  bool matching = true;
  // The `<=` also takes the part after the last slash; a trailing slash gives an empty last
  // component, so "a/" stays "a/".
  while (start <= path.size()) {
    size_t end = std::min(path.find('/', start), path.size());
    std::string component = path.substr(start, end - start);
    if (matching && !component.empty() && component != "." && component != "..") {
      std::string candidate = resolved + component;
      if (!Exists(candidate)) {
        std::string match = FindIgnoringCase(resolved.empty() ? "." : resolved, component);
        if (match.empty()) {
          matching = false;
        } else {
          component = match;
        }
      }
    }
    resolved += component;
    if (end < path.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}

bool FileExist(const std::string& path) {
  struct stat info;
  // stat follows symbolic links, and anything that is not a folder counts as a file.
  return !path.empty() && stat(ResolvePath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::string resolved = ResolvePath(folder);
  std::vector<std::string> names;
  FolderStream dir(opendir(resolved.c_str()));
  if (!dir) return names;
  while (dirent* entry = readdir(dir.Get())) {
    struct stat info;
    std::string path = resolved + "/" + entry->d_name;
    // Only regular files are listed, links followed; "." and ".." are folders and drop out.
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(entry->d_name);
  }
  return names;
}

bool FileWritable(const std::string& path) {
  std::string resolved = ResolvePath(path);
  struct stat info;
  return !path.empty() && stat(resolved.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
         (info.st_mode & 0222) != 0 && access(resolved.c_str(), W_OK) == 0;
}

Status RemoveFile(const std::string& path) {
  // Read-only files are refused even though unlink needs only write access to the folder.
  if (!FileWritable(path)) return Status::Error("Cannot delete " + path + ": missing or read-only");
  if (unlink(ResolvePath(path).c_str()) != 0) return ErrnoStatus("Cannot delete " + path, errno);
  return Status::Ok();
}

std::string NativeRelativePath(std::string_view relative) {
  std::string native(relative);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::string ProgramFilesFolder() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix != nullptr && prefix[0] != '\0') return std::string(prefix) + "/drive_c/Program Files";
  const char* home = std::getenv("HOME");
  // Without HOME the path starts at "/.wine".
  return std::string(home != nullptr ? home : "") + "/.wine/drive_c/Program Files";
}

}  // namespace platform
