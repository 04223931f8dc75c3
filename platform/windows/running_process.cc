#include "platform/running_process.h"

#include <windows.h>

#include <cstdio>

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

// The open handle keeps naming the process it was opened for, whatever later
// process gets its id.
class WindowsRunningProcess final : public RunningProcess {
 public:
  WindowsRunningProcess(HANDLE process, ProcessIdentity identity)
      : process_(process), identity_(std::move(identity)) {}
  ~WindowsRunningProcess() override { CloseHandle(process_); }

  // A console program ends on Ctrl+C in its console, which only a program
  // attached to that console can press; we ignore the one we press ourselves.
  Status AskToStop() override {
    std::fflush(stdout);
    std::fflush(stderr);
    bool output_was_console = IsConsole(STD_OUTPUT_HANDLE);
    bool error_was_console = IsConsole(STD_ERROR_HANDLE);
    FreeConsole();
    if (!AttachConsole(static_cast<DWORD>(identity_.pid))) {
      Status failed = WindowsErrorStatus(
          "Cannot reach the console of process " + std::to_string(identity_.pid), GetLastError());
      BackToOurConsole(output_was_console, error_was_console);
      return failed;
    }
    static const bool swallowing = SetConsoleCtrlHandler(SwallowCtrlC, TRUE);
    bool sent = swallowing && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    DWORD error = GetLastError();
    FreeConsole();
    BackToOurConsole(output_was_console, error_was_console);
    if (!sent) {
      return WindowsErrorStatus("Cannot send Ctrl+C to process " + std::to_string(identity_.pid),
                                error);
    }
    return Status::Ok();
  }

  Status Kill() override {
    if (!TerminateProcess(process_, 1) && WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
      return WindowsErrorStatus("Cannot end process " + std::to_string(identity_.pid),
                                GetLastError());
    }
    return Status::Ok();
  }

  bool WaitForEnd(std::chrono::milliseconds limit) override {
    return WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
  }

 private:
  HANDLE process_;
  ProcessIdentity identity_;
};

}  // namespace

std::unique_ptr<RunningProcess> RunningProcess::Open(const ProcessIdentity& identity,
                                                     Status* status) {
  *status = Status::Ok();
  if (identity.pid <= 0 || identity.start.empty()) return nullptr;
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION,
                               FALSE, static_cast<DWORD>(identity.pid));
  if (process == nullptr) {
    DWORD error = GetLastError();
    // No such process; anything else is a process we may not touch.
    if (error != ERROR_INVALID_PARAMETER) {
      *status = WindowsErrorStatus("Cannot open process " + std::to_string(identity.pid), error);
    }
    return nullptr;
  }
  // Ended, or another process with its id: not running. One that cannot be
  // identified is an error, never taken for ended.
  ProcessIdentity now;
  DWORD waited = WaitForSingleObject(process, 0);
  if (waited == WAIT_FAILED) {
    *status = WindowsErrorStatus("Cannot look at process " + std::to_string(identity.pid),
                                 GetLastError());
  } else if (waited != WAIT_OBJECT_0) {
    *status = IdentifyProcess(process, &now);
  }
  if (waited != WAIT_TIMEOUT || !status->ok() || now != identity) {
    CloseHandle(process);
    return nullptr;
  }
  return std::make_unique<WindowsRunningProcess>(process, identity);
}

}  // namespace platform
