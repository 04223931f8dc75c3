#include "platform/child_process.h"

#include <windows.h>

#include "platform/windows/process_start.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

class WindowsChildProcess final : public ChildProcess {
 public:
  WindowsChildProcess(KernelHandle process, ProcessIdentity identity)
      : process_(std::move(process)), identity_(std::move(identity)) {}

  const ProcessIdentity& identity() const override { return identity_; }

  ProcessEnd Wait() override {
    WaitForSingleObject(process_.Get(), INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    return {.signalled = false, .code = static_cast<int>(code)};
  }

  Status Kill() override {
    if (!TerminateProcess(process_.Get(), 1) &&
        WaitForSingleObject(process_.Get(), 0) != WAIT_OBJECT_0) {
      return WindowsErrorStatus("Cannot end process " + std::to_string(identity_.pid),
                                GetLastError());
    }
    return Status::Ok();
  }

 private:
  KernelHandle process_;
  ProcessIdentity identity_;
};

// Our standard handle `which`, made inheritable so the child writes where we do.
HANDLE Inherited(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  return handle;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string& executable,
                                                  std::string_view arguments, Status* status) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inherited(STD_INPUT_HANDLE);
  startup.hStdOutput = Inherited(STD_OUTPUT_HANDLE);
  startup.hStdError = Inherited(STD_ERROR_HANDLE);
  StartedProcess process;
  // Our console: Ctrl+C, Ctrl+Break and its close reach the child as they reach us.
  *status = CreateProcessFor(executable, arguments, 0, &startup, &process);
  if (!status->ok()) return nullptr;
  ProcessIdentity identity;
  if (!IdentifyProcess(process.handle.Get(), &identity).ok()) {
    identity = {.pid = process.id, .start = {}};
  }
  return std::make_unique<WindowsChildProcess>(std::move(process.handle), std::move(identity));
}

}  // namespace platform
