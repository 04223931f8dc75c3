#include "platform/stop_requests.h"

#include <windows.h>

#include <atomic>

#include "platform/windows/handles.h"

namespace platform {
namespace {

std::atomic<DWORD> last_request{0};  // the event's number plus one
std::atomic<HANDLE> child_process{nullptr};
KernelHandle wake;

// Runs on a thread of its own. The child shares our console and gets the same
// event. After a close, logoff or shutdown the system ends us once we return,
// so we give the child the few seconds the system allows to end first.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  last_request.store(event + 1);
  SetEvent(wake.Get());
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    if (HANDLE child = child_process.load()) WaitForSingleObject(child, 4500);
  }
  return TRUE;
}

class WindowsStopRequests final : public StopRequests {
 public:
  WindowsStopRequests() {
    last_request.store(0);
    wake.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  }

  ~WindowsStopRequests() override {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    PassOnTo(nullptr);
    wake.Reset();
  }

  void PassOnTo(ChildProcess* child) override {
    HANDLE opened = child != nullptr
                        ? OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(child->identity().pid))
                        : nullptr;
    KernelHandle previous(child_process.exchange(opened));  // closed on leaving
    // Started after the request: it missed the event, so it gets it again.
    if (child != nullptr && asked()) GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  }

  bool asked() const override { return last_request.load() != 0; }

  void WaitFor(std::chrono::milliseconds duration) override {
    WaitForSingleObject(wake.Get(), static_cast<DWORD>(duration.count()));
  }
};

}  // namespace

std::unique_ptr<StopRequests> StopRequests::Catch() {
  return std::make_unique<WindowsStopRequests>();
}

}  // namespace platform
