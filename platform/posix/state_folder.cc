/*
 * Builds the state folder from XDG_STATE_HOME, or else HOME/.local/state, and creates any missing
 * parents on the way. It then makes the application's own folder with owner-only access and
 * returns its path with an ok Status.
 */
#include "platform/state_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/errno_status.h"

namespace platform {

std::string StateFolder(std::string_view application, Status* status) {
  std::string base;
  if (const char* state_home = std::getenv("XDG_STATE_HOME"); state_home && *state_home) {
    base = state_home;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/state";
  } else {
    *status =
        Status::Error("Cannot find the state folder: neither XDG_STATE_HOME nor HOME is set.");
    return {};
  }
  std::string folder = base + "/" + std::string(application);
  // Each missing parent made in turn; only the application's own folder is private.
  for (size_t slash = base.find('/', 1); slash != std::string::npos;
       slash = base.find('/', slash + 1)) {
    // For a base of "/h/u/.local/state", slash finds 2, 4 and 11 in turn, so this makes "/h",
    // "/h/u" and "/h/u/.local". The search starts at index 1 to pass the root, and failures such
    // as existing folders are ignored.
    mkdir(base.substr(0, slash).c_str(), 0755);
  }
  mkdir(base.c_str(), 0700);
  // Only this mkdir is checked, and EEXIST counts as success, so a second call returns the same
  // path.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *status = ErrnoStatus("Cannot create " + folder, errno);
    return {};
  }
  *status = Status::Ok();
  return folder;
}

}  // namespace platform
