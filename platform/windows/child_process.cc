/*
 * Starts a server process with CREATE_SUSPENDED, inside a job object that ends every process in it
 * when its last handle closes. Start makes the job and sets the child's standard handles either to
 * an output pipe or to this program's own. It then creates the process, puts it into the job and
 * identifies it before any of its code runs. Run resumes it. The returned object then polls for
 * its end, asks it to stop with Ctrl+C on the shared console, or ends the whole job.
 */
#include "platform/child_process.h"

#include <windows.h>

#include "platform/windows/child_process_windows.h"
#include "platform/windows/handles.h"
#include "platform/windows/process_start.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

// The server's processes are in a job that kills them when its last handle
// closes: when this object goes, or this program ends however it ends.
class WindowsChildProcess final : public ChildProcess {
 public:
  WindowsChildProcess(KernelHandle job, KernelHandle process, KernelHandle thread,
                      ProcessIdentity identity, std::string executable)
      : job_(std::move(job)),
        process_(std::move(process)),
        thread_(std::move(thread)),
        identity_(std::move(identity)),
        executable_(std::move(executable)) {}

  const ProcessIdentity& identity() const override { return identity_; }
  HANDLE process() const { return process_.Get(); }

  Status Run() override {
    // ResumeThread answers (DWORD)-1 on failure. The main thread was created suspended, so this
    // call is what lets the process run.
    if (ResumeThread(thread_.Get()) == static_cast<DWORD>(-1)) {
      return WindowsErrorStatus("Cannot start " + executable_, GetLastError());
    }
    // An empty thread_ marks a process that runs: Ended reads a held thread handle as "not started
    // yet".
    thread_.Reset();
    return Status::Ok();
  }

  std::optional<ProcessEnd> Ended() override {
    // A process never resumed has not ended. Otherwise a wait with zero timeout polls the process
    // handle without blocking.
    if (thread_ || WaitForSingleObject(process_.Get(), 0) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    // The exit code is passed on as it is: a process ended by KillGroup shows 1. signalled is
    // never set here.
    GetExitCodeProcess(process_.Get(), &code);
    return ProcessEnd{.signalled = false, .code = static_cast<int>(code)};
  }

  Status AskToStop() override { return PressCtrlCOfOurOwn(); }

  Status KillGroup() override {
    // Every process in the job ends with code 1, including those the server itself started inside
    // it.
    if (!TerminateJobObject(job_.Get(), 1)) {
      return WindowsErrorStatus("Cannot end the processes of " + executable_, GetLastError());
    }
    return Status::Ok();
  }

 private:
  KernelHandle job_;
  KernelHandle process_;
  KernelHandle thread_;  // until the held process runs
  ProcessIdentity identity_;
  std::string executable_;
};

// Our standard handle `which`, made inheritable so the child uses it as we do.
HANDLE Inherited(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  // GetStdHandle answers null when there is no such handle and INVALID_HANDLE_VALUE on failure;
  // neither is touched.
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  return handle;
}

}  // namespace

HANDLE ProcessHandleOf(ChildProcess& child) {
  // The cast requires a child that Start made here.
  return static_cast<WindowsChildProcess&>(child).process();
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string& executable,
                                                  std::string_view arguments, OutputPipe* output,
                                                  Status* status) {
  KernelHandle job(CreateJobObjectA(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  // The job handle lives in the child object, so its closing ends every process in the job.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!job || !SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits,
                                       sizeof(limits))) {
    *status = WindowsErrorStatus("Cannot make a job for " + executable, GetLastError());
    return nullptr;
  }
  // The NUL handle must be inheritable for the child to get it as its standard input.
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  KernelHandle nothing;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  if (output != nullptr) {
    // With an output pipe, the child reads from NUL and writes both output and errors into the
    // pipe.
    nothing.Reset(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                              OPEN_EXISTING, 0, nullptr));
    startup.hStdInput = nothing.Get();
    startup.hStdOutput = startup.hStdError = WritingEndOf(*output);
  } else {
    // Without one, it shares this program's standard handles, each made inheritable first.
    startup.hStdInput = Inherited(STD_INPUT_HANDLE);
    startup.hStdOutput = Inherited(STD_OUTPUT_HANDLE);
    startup.hStdError = Inherited(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION process = {};
  // Our console: Ctrl+C, Ctrl+Break and its close reach it as they reach us.
  *status = CreateProcessFor(executable, arguments, CREATE_SUSPENDED, &startup, &process);
  if (!status->ok()) return nullptr;
  // These handles are owned from here on, so each early return below closes them.
  KernelHandle process_handle(process.hProcess), thread(process.hThread);
  ProcessIdentity identity;
  // The process joins the job while still suspended, so every process it starts is inside the job
  // too.
  if (!AssignProcessToJobObject(job.Get(), process_handle.Get())) {
    *status = WindowsErrorStatus("Cannot put " + executable + " into its job", GetLastError());
    // The process is still suspended and outside the job, so nothing else would end it.
    TerminateProcess(process_handle.Get(), 1);
    return nullptr;
  }
  *status = IdentifyProcess(process_handle.Get(), &identity);
  if (!status->ok()) {
    TerminateProcess(process_handle.Get(), 1);
    return nullptr;
  }
  return std::make_unique<WindowsChildProcess>(std::move(job), std::move(process_handle),
                                               std::move(thread), std::move(identity), executable);
}

}  // namespace platform
