/*
 * Finds the user's local application data folder and makes the application's folder in it.
 */
#include "platform/state_folder.h"

#include <shlobj.h>
#include <windows.h>

#include "platform/windows/win_status.h"

namespace platform {

std::string StateFolder(std::string_view application, Status* status) {
  char local[MAX_PATH];
  // A return of MAX_PATH or more means the value does not fit, and a missing variable gives 0;
  // either falls back to asking the shell.
  DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", local, MAX_PATH);
  if ((length == 0 || length >= MAX_PATH) &&
      FAILED(
          SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, local))) {
    *status = Status::Error("Cannot find the local application data folder.");
    return {};
  }
  std::string folder = std::string(local) + "\\" + std::string(application);
  // Only the application's folder is created; an existing one is fine.
  if (!CreateDirectoryA(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    *status = WindowsErrorStatus("Cannot create " + folder, GetLastError());
    return {};
  }
  *status = Status::Ok();
  return folder;
}

}  // namespace platform
