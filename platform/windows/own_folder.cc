/*
 * Finds the running program's path and the folder holding it.
 */
#include "platform/own_folder.h"

#include <windows.h>

namespace platform {

std::string OwnProgram() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    // A result equal to the buffer size means it was cut short, so the buffer doubles until the
    // path fits.
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path;
}

std::string OwnFolder() {
  std::string program = OwnProgram();
  // With no backslash, rfind gives npos and the whole path is returned.
  return program.substr(0, program.rfind('\\'));
}

}  // namespace platform
