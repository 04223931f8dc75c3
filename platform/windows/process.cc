#include "platform/process.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/command_line.h"
#include "platform/windows/handles.h"
#include "platform/windows/process_start.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

// Reopens the console's text streams that pointed at a console we left.
void BackToOurConsole(bool output_was_console, bool error_was_console) {
  AttachConsole(ATTACH_PARENT_PROCESS);
  if (output_was_console) std::freopen("CONOUT$", "w", stdout);
  if (error_was_console) std::freopen("CONOUT$", "w", stderr);
}

bool IsConsole(DWORD which) { return GetFileType(GetStdHandle(which)) == FILE_TYPE_CHAR; }

// Our own share of the Ctrl+C we press in another console. A handler rather
// than SetConsoleCtrlHandler(nullptr, TRUE): that flag is inherited, and a
// server we started later would ignore the Ctrl+C meant for it.
BOOL WINAPI SwallowCtrlC(DWORD event) { return event == CTRL_C_EVENT; }

// The inheritable handles of `startup`, each once.
std::vector<HANDLE> StandardHandles(const STARTUPINFOA& startup) {
  std::vector<HANDLE> handles;
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    DWORD flags = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !GetHandleInformation(handle, &flags) || (flags & HANDLE_FLAG_INHERIT) == 0) {
      continue;
    }
    bool seen = false;
    for (HANDLE known : handles) seen = seen || known == handle;
    if (!seen) handles.push_back(handle);
  }
  return handles;
}

}  // namespace

Status CreateProcessFor(const std::string& executable, std::string_view arguments, DWORD flags,
                        STARTUPINFOA* startup, PROCESS_INFORMATION* process) {
  // CreateProcess may write into the command line it is given.
  std::string command_line = CommandLineOf(executable, arguments);
  std::vector<char> text(command_line.begin(), command_line.end());
  text.push_back('\0');
  bool inherit = (startup->dwFlags & STARTF_USESTDHANDLES) != 0;
  STARTUPINFOEXA extended = {};
  extended.StartupInfo = *startup;
  extended.StartupInfo.cb = sizeof(extended);
  std::vector<HANDLE> handles;
  std::vector<char> attributes;
  if (inherit) {
    handles = StandardHandles(*startup);
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attributes.resize(size);
    extended.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    if (handles.empty() ||
        !InitializeProcThreadAttributeList(extended.lpAttributeList, 1, 0, &size) ||
        !UpdateProcThreadAttribute(extended.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                   handles.data(), handles.size() * sizeof(HANDLE), nullptr,
                                   nullptr)) {
      extended.lpAttributeList = nullptr;
    }
  }
  if (extended.lpAttributeList != nullptr) flags |= EXTENDED_STARTUPINFO_PRESENT;
  BOOL created = CreateProcessA(executable.c_str(), text.data(), nullptr, nullptr, inherit, flags,
                                nullptr, nullptr, &extended.StartupInfo, process);
  DWORD error = GetLastError();
  if (extended.lpAttributeList != nullptr) DeleteProcThreadAttributeList(extended.lpAttributeList);
  if (!created) return WindowsErrorStatus("Cannot start " + executable, error);
  return Status::Ok();
}

Status IdentifyProcess(HANDLE process, ProcessIdentity* identity) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
    return WindowsErrorStatus("Cannot read the start of a process", GetLastError());
  }
  identity->pid = GetProcessId(process);
  identity->start = std::to_string((static_cast<unsigned long long>(created.dwHighDateTime) << 32) |
                                   created.dwLowDateTime);
  return Status::Ok();
}

Status PressCtrlCInConsoleOf(DWORD pid) {
  std::fflush(stdout);
  std::fflush(stderr);
  bool output_was_console = IsConsole(STD_OUTPUT_HANDLE);
  bool error_was_console = IsConsole(STD_ERROR_HANDLE);
  FreeConsole();
  if (!AttachConsole(pid)) {
    Status failed = WindowsErrorStatus("Cannot reach the console of process " + std::to_string(pid),
                                       GetLastError());
    BackToOurConsole(output_was_console, error_was_console);
    return failed;
  }
  static const bool swallowing = SetConsoleCtrlHandler(SwallowCtrlC, TRUE);
  bool sent = swallowing && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  DWORD error = GetLastError();
  FreeConsole();
  BackToOurConsole(output_was_console, error_was_console);
  if (!sent) {
    return WindowsErrorStatus("Cannot send Ctrl+C to process " + std::to_string(pid), error);
  }
  return Status::Ok();
}

Status IdentifyOwnProcess(ProcessIdentity* identity) {
  return IdentifyProcess(GetCurrentProcess(), identity);
}

Status StartProcess(const std::string& executable, std::string_view arguments) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process = {};
  // A console of its own: closing the starter's or Ctrl+C in it must not end a server.
  Status status = CreateProcessFor(executable, arguments, CREATE_NEW_CONSOLE, &startup, &process);
  if (!status.ok()) return status;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return Status::Ok();
}

}  // namespace platform
