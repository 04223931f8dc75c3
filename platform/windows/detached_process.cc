#include "platform/detached_process.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <thread>

#include "platform/windows/handles.h"
#include "platform/windows/process_start.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Reads `pipe` to its end into *text: at most `limit` bytes, until `deadline`.
// An anonymous pipe cannot be waited on with a limit, so it is looked at now
// and then; this is for short answers only.
Status ReadToEnd(HANDLE pipe, size_t limit, Clock::time_point deadline, const std::string& what,
                 std::string* text) {
  char buffer[4096];
  for (;;) {
    DWORD available = 0;
    // Wine says a pipe whose writer has gone is broken while what it wrote is
    // still to be read: the read below tells.
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
      DWORD error = GetLastError();
      if (error != ERROR_BROKEN_PIPE) return WindowsErrorStatus("Cannot read " + what, error);
      available = 1;
    }
    if (available == 0) {
      if (Clock::now() >= deadline) return Status::Error(what + " did not end in time.");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    DWORD got = 0;
    if (!ReadFile(pipe, buffer, static_cast<DWORD>(sizeof(buffer)), &got, nullptr)) {
      DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE) return Status::Ok();
      return WindowsErrorStatus("Cannot read " + what, error);
    }
    if (text->size() + got > limit) {
      return Status::Error(what + " is longer than " + std::to_string(limit) + " bytes.");
    }
    text->append(buffer, got);
  }
}

class WindowsDetachedProcess final : public DetachedProcess {
 public:
  WindowsDetachedProcess(ProcessIdentity identity, KernelHandle input, KernelHandle output)
      : identity_(std::move(identity)), input_(std::move(input)), output_(std::move(output)) {}

  const ProcessIdentity& identity() const override { return identity_; }

  Status Tell(std::string_view text) override {
    Status status;
    while (!text.empty()) {
      DWORD written = 0;
      if (!WriteFile(input_.Get(), text.data(), static_cast<DWORD>(text.size()), &written,
                     nullptr)) {
        status = WindowsErrorStatus("Cannot write to process " + std::to_string(identity_.pid),
                                    GetLastError());
        break;
      }
      text.remove_prefix(written);
    }
    input_.Reset();
    return status;
  }

  Status ReadAnswer(std::chrono::milliseconds wait, size_t limit, std::string* answer) override {
    answer->clear();
    return ReadToEnd(output_.Get(), limit, Clock::now() + wait,
                     "The output of process " + std::to_string(identity_.pid), answer);
  }

 private:
  ProcessIdentity identity_;
  KernelHandle input_;
  KernelHandle output_;
};

// A pipe whose end for the child is inheritable and ours is not.
bool MakePipe(KernelHandle* child_end, KernelHandle* our_end, bool child_reads) {
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  HANDLE reading = nullptr, writing = nullptr;
  if (!CreatePipe(&reading, &writing, &inheritable, 0)) return false;
  child_end->Reset(child_reads ? reading : writing);
  our_end->Reset(child_reads ? writing : reading);
  return SetHandleInformation(our_end->Get(), HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

std::unique_ptr<DetachedProcess> DetachedProcess::Start(const std::string& executable,
                                                        std::string_view arguments,
                                                        Status* status) {
  KernelHandle child_input, input, child_output, output;
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  KernelHandle nothing(CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inheritable, OPEN_EXISTING, 0, nullptr));
  if (!MakePipe(&child_input, &input, true) || !MakePipe(&child_output, &output, false) ||
      !nothing) {
    *status = WindowsErrorStatus("Cannot start " + executable, GetLastError());
    return nullptr;
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  startup.hStdInput = child_input.Get();
  startup.hStdOutput = child_output.Get();
  startup.hStdError = nothing.Get();
  PROCESS_INFORMATION process = {};
  // Out of our job, where the system allows it, so that closing whatever runs
  // us does not end it; a console of its own, hidden, for Ctrl+C to reach it.
  *status = CreateProcessFor(executable, arguments, CREATE_NEW_CONSOLE | CREATE_BREAKAWAY_FROM_JOB,
                             &startup, &process);
  if (!status->ok()) {
    *status = CreateProcessFor(executable, arguments, CREATE_NEW_CONSOLE, &startup, &process);
  }
  if (!status->ok()) return nullptr;
  KernelHandle process_handle(process.hProcess), thread(process.hThread);
  ProcessIdentity identity;
  // One that has ended already answers nothing, which ReadAnswer says.
  if (!IdentifyProcess(process_handle.Get(), &identity).ok()) {
    identity = {.pid = process.dwProcessId, .start = {}};
  }
  return std::make_unique<WindowsDetachedProcess>(std::move(identity), std::move(input),
                                                  std::move(output));
}

Status ReadStandardInput(size_t limit, std::chrono::milliseconds wait, std::string* text) {
  text->clear();
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (GetFileType(input) != FILE_TYPE_PIPE) {
    return Status::Error("The standard input is not a pipe.");
  }
  Status status = ReadToEnd(input, limit, Clock::now() + wait, "The standard input", text);
  // These pipes are the launcher's and ours: a program we start must not hold
  // them, or the launcher would wait for their end as long as it runs.
  SetHandleInformation(input, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(GetStdHandle(STD_OUTPUT_HANDLE), HANDLE_FLAG_INHERIT, 0);
  return status;
}

void AnswerAndDetach(std::string_view answer) {
  std::fflush(stdout);
  std::fflush(stderr);
  // Past the runtime, which would make each line end a CR LF.
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!answer.empty()) {
    DWORD written = 0;
    if (!WriteFile(output, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr) ||
        written == 0) {
      break;  // nobody listens: nothing to tell
    }
    answer.remove_prefix(written);
  }
  int nothing = _open("NUL", _O_RDWR);
  if (nothing < 0) return;
  // The runtime's streams and the process's standard handles alike.
  const DWORD kHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int stream = 0; stream < 3; ++stream) {
    _dup2(nothing, stream);
    SetStdHandle(kHandles[stream], reinterpret_cast<HANDLE>(_get_osfhandle(stream)));
  }
  _close(nothing);
}

}  // namespace platform
