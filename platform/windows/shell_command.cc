/*
 * Runs a command through the command interpreter in a job object, with our environment plus the
 * given variables, input from NUL and both outputs sent to our standard error. The job kills the
 * command's whole process tree when the time limit passes, and its close on return also ends any
 * process still in it. The exit code is passed back on a normal end.
 */
#include "platform/shell_command.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/windows/handles.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

// Ours, with `added` in place of any variable of the same name, as a block of
// NUL-ended strings ended by an empty one.
std::vector<char> EnvironmentWith(const Environment& added) {
  // Variables from `added` are left out here and appended after, so each of them appears once.
  std::vector<char> block;
  char* ours = GetEnvironmentStringsA();
  for (const char* entry = ours; entry != nullptr && *entry != '\0';
       entry += std::string_view(entry).size() + 1) {
    std::string_view variable = entry;
    bool replaced = false;
    for (const auto& [name, value] : added) {
      // A variable matches when its name, compared without case, is exactly `name` and is followed
      // by '='.
      replaced = replaced || (variable.size() > name.size() && variable[name.size()] == '=' &&
                              CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, variable.data(),
                                             static_cast<int>(name.size()), name.data(),
                                             static_cast<int>(name.size())) == CSTR_EQUAL);
    }
    // Copying to one past the end takes the entry's own terminating NUL.
    if (!replaced) block.insert(block.end(), variable.begin(), variable.end() + 1);
  }
  if (ours != nullptr) FreeEnvironmentStringsA(ours);
  for (const auto& [name, value] : added) {
    std::string variable = name + "=" + value;
    block.insert(block.end(), variable.begin(), variable.end());
    block.push_back('\0');
  }
  // The final NUL ends the block.
  block.push_back('\0');
  return block;
}

}  // namespace

Status RunShellCommand(const std::string& command, const Environment& environment,
                       std::chrono::milliseconds limit, int* exit_status) {
  *exit_status = -1;
  const char* comspec = std::getenv("ComSpec");
  // Without ComSpec, the usual system path of cmd.exe is used.
  std::string shell = comspec != nullptr ? comspec : "C:\\Windows\\System32\\cmd.exe";
  // cmd reads the rest of its command line as the command, as typed.
  std::string command_line = "\"" + shell + "\" /c " + command;
  std::vector<char> text(command_line.begin(), command_line.end());
  text.push_back('\0');
  std::vector<char> variables = EnvironmentWith(environment);

  KernelHandle job(CreateJobObjectA(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  // When the last job handle closes on return, any process still in the job is killed.
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!job || !SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits,
                                       sizeof(limits))) {
    return WindowsErrorStatus("Cannot run " + command, GetLastError());
  }
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  KernelHandle nothing(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inheritable, OPEN_EXISTING, 0, nullptr));
  HANDLE error_output = GetStdHandle(STD_ERROR_HANDLE);
  // Our standard error is made inheritable so the command can write to it.
  SetHandleInformation(error_output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing.Get();
  startup.hStdOutput = error_output;
  startup.hStdError = error_output;
  PROCESS_INFORMATION process = {};
  // The process starts suspended so it joins the job before it can start children outside it.
  if (!CreateProcessA(shell.c_str(), text.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | CREATE_NO_WINDOW, variables.data(), nullptr, &startup,
                      &process)) {
    return WindowsErrorStatus("Cannot run " + command, GetLastError());
  }
  KernelHandle process_handle(process.hProcess), thread(process.hThread);
  AssignProcessToJobObject(job.Get(), process_handle.Get());
  ResumeThread(thread.Get());
  if (WaitForSingleObject(process_handle.Get(), static_cast<DWORD>(limit.count())) !=
      WAIT_OBJECT_0) {
    // Ending the job ends every process in it, not only the shell.
    TerminateJobObject(job.Get(), 1);
    *exit_status = 1;
    // The message gives the limit in whole seconds, so 1500 ms reads as 1 s.
    return Status::Error(
        "It had not ended after " +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
        " s and was killed.");
  }
  DWORD code = 0;
  GetExitCodeProcess(process_handle.Get(), &code);
  *exit_status = static_cast<int>(code);
  return Status::Ok();
}

}  // namespace platform
