// Running a built program of ours to its end, as a user or an installer would.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  bool ended = false;  // false when it was still running at the limit and was killed
  int exit_code = -1;  // 128 + N when signal N ended it (POSIX)
  // What it wrote on standard output and standard error, line ends as "\n"
  // (a Windows program's text output ends its lines in "\r\n").
  std::string output;
  std::string error;
};

// Starts `program` with `arguments`, a Windows argument text (on Windows the
// command line is the quoted program, a blank and this text; on POSIX the
// program gets the arguments that Windows would split from it), and waits up
// to 20 seconds for its end. The environment and the settings store are the
// caller's.
ProgramRun RunProgram(const std::filesystem::path& program, const std::string& arguments);

// Starts `program` as RunProgram does, with its output discarded, and kills it
// (SIGKILL; TerminateProcess on Windows) once `delay` has passed since the
// start, unless it has ended by then. Returns once it has ended; true when the
// kill ended it.
bool RunProgramKilledAfter(const std::filesystem::path& program, const std::string& arguments,
                           std::chrono::microseconds delay);

// Whether a process with the id `pid` runs; one that has ended but waits to be
// reaped (by a parent that does not) has ended.
bool ProcessRuns(std::int64_t pid);

#ifndef _WIN32
// The processes that run `program` (by the file they run), and those of the
// process group `group`; ended ones that wait to be reaped left out.
std::vector<std::int64_t> ProcessesRunning(const std::filesystem::path& program);
std::vector<std::int64_t> ProcessesOfGroup(std::int64_t group);

// Starts `program` as RunProgram does, sends it `signal_number` once `ready`
// exists (a program it started made it), and waits for its end as RunProgram
// does.
ProgramRun RunProgramSignalledWhen(const std::filesystem::path& program,
                                   const std::string& arguments, const std::filesystem::path& ready,
                                   int signal_number);
#endif

}  // namespace testing_support
