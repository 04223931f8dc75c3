/*
 * Starts programs on Windows in their own consoles, either plainly or with standard input from NUL
 * and both outputs appended to a file. It also identifies a process by its id and creation time.
 * CreateProcessFor is the common start path; it inherits handles only when standard handles are
 * named.
 */
#include "platform/process.h"

#include <windows.h>

#include <vector>

#include "platform/command_line.h"
#include "platform/windows/process_start.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

// Full sharing lets other processes open, append to or delete the file while the child holds it.
HANDLE InheritableFile(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Status CreateProcessFor(const std::string& executable, std::string_view arguments, DWORD flags,
                        STARTUPINFOA* startup, StartedProcess* process) {
  // CreateProcess may write into the command line it is given.
  std::string command_line = CommandLineOf(executable, arguments);
  std::vector<char> text(command_line.begin(), command_line.end());
  text.push_back('\0');
  // Handles are inherited only when standard handles are set, so other inheritable handles do not
  // reach a plain start.
  bool inherit = (startup->dwFlags & STARTF_USESTDHANDLES) != 0;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessA(executable.c_str(), text.data(), nullptr, nullptr, inherit, flags, nullptr,
                      nullptr, startup, &started)) {
    return WindowsErrorStatus("Cannot start " + executable, GetLastError());
  }
  // Only the process handle is kept.
  CloseHandle(started.hThread);
  process->handle.Reset(started.hProcess);
  process->id = started.dwProcessId;
  return Status::Ok();
}

Status IdentifyProcess(HANDLE process, ProcessIdentity* identity) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
    return WindowsErrorStatus("Cannot read the start of a process", GetLastError());
  }
  identity->pid = GetProcessId(process);
  // The start is the 64-bit creation time in decimal; for example, high 1 and low 2 give
  // 4294967298.
  identity->start = std::to_string((static_cast<unsigned long long>(created.dwHighDateTime) << 32) |
                                   created.dwLowDateTime);
  return Status::Ok();
}

Status StartProcess(const std::string& executable, std::string_view arguments) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  StartedProcess process;
  // A console of its own: closing the starter's or Ctrl+C in it must not end a server.
  return CreateProcessFor(executable, arguments, CREATE_NEW_CONSOLE, &startup, &process);
}

Status StartProcess(const std::string& executable, std::string_view arguments,
                    const std::string& output_file, ProcessIdentity* started) {
  // OPEN_ALWAYS creates a missing file, and FILE_APPEND_DATA makes every write land at its end.
  KernelHandle output(InheritableFile(output_file, FILE_APPEND_DATA, OPEN_ALWAYS));
  if (!output) return WindowsErrorStatus("Cannot open " + output_file, GetLastError());
  KernelHandle input(InheritableFile("NUL", GENERIC_READ, OPEN_EXISTING));
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINNOACTIVE;
  // The child gets inherited copies; these local handles close on return without affecting it.
  startup.hStdInput = input.Get();
  startup.hStdOutput = output.Get();
  // Standard output and error share one handle, so both go to the same file.
  startup.hStdError = output.Get();
  StartedProcess process;
  // Still a console of its own, through which "stop" asks it to end.
  Status status = CreateProcessFor(executable, arguments, CREATE_NEW_CONSOLE, &startup, &process);
  if (!status.ok()) return status;
  // A process that cannot be identified is still reported as started, by its id alone with an
  // empty start.
  if (!IdentifyProcess(process.handle.Get(), started).ok()) {
    *started = {.pid = process.id, .start = {}};
  }
  return Status::Ok();
}

}  // namespace platform
