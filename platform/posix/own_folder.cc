/*
 * Finds the running program's path through /proc/self/exe, and its folder by cutting at the last
 * '/'.
 */
#include "platform/own_folder.h"

#include <unistd.h>

#include <string>

namespace platform {

std::string OwnProgram() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  // Returns empty on failure, or when 4096 bytes might have cut the path short.
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  path.resize(static_cast<size_t>(length));
  return path;
}

std::string OwnFolder() {
  std::string program = OwnProgram();
  // An empty program makes rfind give npos, and substr then returns empty as well.
  return program.substr(0, program.rfind('/'));
}

}  // namespace platform
