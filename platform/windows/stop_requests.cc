#include "platform/stop_requests.h"

#include <windows.h>

#include <atomic>

#include "platform/windows/child_process_windows.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

std::atomic<DWORD> last_request{0};  // the event's number plus one
std::atomic<HANDLE> wake{nullptr};
std::atomic<HANDLE> child_process{nullptr};
std::atomic<int> own_presses{0};  // our own Ctrl+C events not yet come back

// Runs on a thread of its own. The server shares our console and gets the
// same event. After a close, logoff or shutdown the system ends us once we
// return, so the server gets the few seconds the system allows to end first.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event == CTRL_C_EVENT && own_presses.load() > 0) {
    own_presses.fetch_sub(1);
    return TRUE;
  }
  last_request.store(event + 1);
  if (HANDLE woken = wake.load()) SetEvent(woken);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    if (HANDLE child = child_process.load()) WaitForSingleObject(child, 4500);
  }
  return TRUE;
}

class WindowsStopRequests final : public StopRequests {
 public:
  WindowsStopRequests() {
    last_request.store(0);
    wake.store(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  }

  ~WindowsStopRequests() override {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    child_process.store(nullptr);
    CloseHandle(wake.exchange(nullptr));
  }

  bool asked() const override { return last_request.load() != 0; }

  // It shares the console the request came from and has it already.
  void PassOnTo(ChildProcess&) override {}

  void WaitFor(std::chrono::milliseconds duration, ChildProcess* child) override {
    HANDLE waited[2] = {wake.load(), child != nullptr ? ProcessHandleOf(*child) : nullptr};
    child_process.store(waited[1]);
    WaitForMultipleObjects(child != nullptr ? 2 : 1, waited, FALSE,
                           static_cast<DWORD>(duration.count()));
  }
};

}  // namespace

Status PressCtrlCOfOurOwn() {
  own_presses.fetch_add(1);
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
    own_presses.fetch_sub(1);
    return WindowsErrorStatus("Cannot send Ctrl+C to the server", GetLastError());
  }
  return Status::Ok();
}

std::unique_ptr<StopRequests> StopRequests::Catch() {
  return std::make_unique<WindowsStopRequests>();
}

}  // namespace platform
