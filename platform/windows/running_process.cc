#include "platform/running_process.h"

#include <windows.h>

#include "platform/windows/handles.h"
#include "platform/windows/process_start.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

// The open handle keeps naming the process it was opened for, whatever later
// process gets its id.
class WindowsRunningProcess final : public RunningProcess {
 public:
  WindowsRunningProcess(KernelHandle process, ProcessIdentity identity)
      : process_(std::move(process)), identity_(std::move(identity)) {}

  // A console program ends on Ctrl+C in its console.
  Status AskToStop() override { return PressCtrlCInConsoleOf(static_cast<DWORD>(identity_.pid)); }

  Status Kill() override {
    if (!TerminateProcess(process_.Get(), 1) &&
        WaitForSingleObject(process_.Get(), 0) != WAIT_OBJECT_0) {
      return WindowsErrorStatus("Cannot end process " + std::to_string(identity_.pid),
                                GetLastError());
    }
    return Status::Ok();
  }

  bool WaitForEnd(std::chrono::milliseconds limit) override {
    return WaitForSingleObject(process_.Get(), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
  }

 private:
  KernelHandle process_;
  ProcessIdentity identity_;
};

}  // namespace

std::unique_ptr<RunningProcess> RunningProcess::Open(const ProcessIdentity& identity,
                                                     Status* status) {
  *status = Status::Ok();
  if (identity.pid <= 0 || identity.start.empty()) return nullptr;
  KernelHandle process(
      OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                  static_cast<DWORD>(identity.pid)));
  if (!process) {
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
  DWORD waited = WaitForSingleObject(process.Get(), 0);
  if (waited == WAIT_FAILED) {
    *status = WindowsErrorStatus("Cannot look at process " + std::to_string(identity.pid),
                                 GetLastError());
  } else if (waited != WAIT_OBJECT_0) {
    *status = IdentifyProcess(process.Get(), &now);
  }
  if (waited != WAIT_TIMEOUT || !status->ok() || now != identity) {
    return nullptr;
  }
  return std::make_unique<WindowsRunningProcess>(std::move(process), identity);
}

}  // namespace platform
