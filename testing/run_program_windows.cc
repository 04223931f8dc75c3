/*
 * Runs a built program on Windows. Start builds the command line with platform::CommandLineOf and,
 * when capturing, gives the child inheritable file handles for standard output and error; the
 * process handle comes back in a KernelHandle. RunProgram waits up to 20 seconds and reads the
 * files, RunProgramKilledAfter terminates the program with code 137, and ProcessRuns opens a
 * process by its id.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/windows/handles.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace testing_support {
namespace {

// Inheritable, so the child can write through its copy; CREATE_ALWAYS truncates a file left from
// before.
HANDLE InheritableFile(const std::filesystem::path& path) {
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  return CreateFileA(path.string().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the program with standard output and error going to the named files,
// or to nowhere when `printed` is empty; its process, or none when it cannot be
// started.
platform::KernelHandle Start(const std::filesystem::path& program, const std::string& arguments,
                             const std::filesystem::path& printed) {
  std::string path = program.string();
  std::string command_line = platform::CommandLineOf(path, arguments);
  // CreateProcessA may write into the command line, so it gets a writable, NUL-terminated copy.
  std::vector<char> text(command_line.begin(), command_line.end());
  text.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  bool capture = !printed.empty();
  platform::KernelHandle output, error;
  if (capture) {
    output.Reset(InheritableFile(printed / "out"));
    error.Reset(InheritableFile(printed / "err"));
    startup.dwFlags = STARTF_USESTDHANDLES;
    // STARTF_USESTDHANDLES takes all three handles, so standard input is passed through from this
    // process.
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output.Get();
    startup.hStdError = error.Get();
  }
  PROCESS_INFORMATION process = {};
  // Handles are inherited only when capturing, which is what lets the output files reach the
  // child.
  if (!CreateProcessA(path.c_str(), text.data(), nullptr, nullptr, capture, 0, nullptr, nullptr,
                      &startup, &process)) {
    return {};
  }
  CloseHandle(process.hThread);
  return platform::KernelHandle(process.hProcess);
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::string& arguments) {
  TempDir printed;
  ProgramRun run;
  platform::KernelHandle process = Start(program, arguments, printed.path());
  if (!process) return run;
  if (WaitForSingleObject(process.Get(), 20000) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    run.ended = true;
    // An exit status such as an access violation's code comes out negative after the cast.
    run.exit_code = static_cast<int>(code);
    run.output = ReadText(printed.path() / "out");
    run.error = ReadText(printed.path() / "err");
  } else {
    // Not waited for; the run keeps ended false and exit_code -1.
    TerminateProcess(process.Get(), 1);
  }
  return run;
}

bool RunProgramKilledAfter(const std::filesystem::path& program, const std::string& arguments,
                           std::chrono::microseconds delay) {
  platform::KernelHandle process = Start(program, arguments, {});
  if (!process) return false;
  // Truncates: 1500 µs waits 1 ms, and anything under 1000 µs does not wait at all.
  auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(delay).count();
  bool killed =
      WaitForSingleObject(process.Get(), static_cast<DWORD>(milliseconds)) == WAIT_TIMEOUT &&
      TerminateProcess(process.Get(), 137);
  WaitForSingleObject(process.Get(), INFINITE);
  return killed;
}

bool ProcessRuns(std::int64_t pid) {
  // OpenProcess fails for an unknown id, giving false; an ended process is signalled, so the zero
  // wait returns WAIT_OBJECT_0 and also false.
  platform::KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid)));
  return process && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

}  // namespace testing_support
