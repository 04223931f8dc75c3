/*
 * Runs a built program on POSIX and looks up processes through /proc. Start spawns it with
 * standard output and error opened on files. RunToEnd hands the process id to a hook, then polls
 * waitpid every 5 ms for up to 20 seconds, killing and reaping the program past that, and fills a
 * ProgramRun from its status and the files. The process queries list the numeric entries of /proc
 * and read each one's stat file or exe link.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/command_line.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

extern char** environ;

namespace testing_support {

namespace {

// Starts the program with standard output and error going to the named files;
// the process, or -1.
pid_t Start(const std::filesystem::path& program, const std::string& arguments,
            const std::string& out, const std::string& err) {
  std::vector<std::string> args = {program.string()};
  for (std::string& arg : platform::SplitArguments(arguments)) args.push_back(std::move(arg));
  std::vector<char*> argv;
  // These pointers go into the strings of `args`, which gains no element after this, so they stay
  // valid through posix_spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The files are truncated, so each run starts empty; standard input is inherited.
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid;
  // posix_spawn returns the error number and does not search PATH, so argv[0] must be a usable
  // path.
  int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// Runs the program to its end as RunProgram says; `started` is told its process.
template <typename Started>
ProgramRun RunToEnd(const std::filesystem::path& program, const std::string& arguments,
                    Started started) {
  // Files rather than pipes: a program that starts another one (which inherits
  // them) must not keep the run from ending.
  TempDir printed;
  std::string out = (printed.path() / "out").string();
  std::string err = (printed.path() / "err").string();
  pid_t pid = Start(program, arguments, out, err);
  ProgramRun run;
  // A failed start looks like a killed run: ended false, exit_code -1.
  if (pid < 0) return run;
  started(pid);

  // The deadline is taken after the hook returns, so a hook that blocks, as
  // RunProgramSignalledWhen's does, does not eat into the 20 seconds.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaped so no zombie stays behind; the output is not read.
      waitpid(pid, &status, 0);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.ended = true;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  // SIGKILL (9), for example, gives 137.
  if (WIFSIGNALED(status)) run.exit_code = 128 + WTERMSIG(status);
  run.output = ReadFile(out);
  run.error = ReadFile(err);
  return run;
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::string& arguments) {
  return RunToEnd(program, arguments, [](pid_t) {});
}

ProgramRun RunProgramSignalledWhen(const std::filesystem::path& program,
                                   const std::string& arguments, const std::filesystem::path& ready,
                                   int signal_number) {
  return RunToEnd(program, arguments, [&](pid_t pid) {
    // When WaitForFile fails, no signal is sent and the run simply waits out its end or the limit.
    if (WaitForFile(ready)) kill(pid, signal_number);
  });
}

bool RunProgramKilledAfter(const std::filesystem::path& program, const std::string& arguments,
                           std::chrono::microseconds delay) {
  pid_t pid = Start(program, arguments, "/dev/null", "/dev/null");
  if (pid < 0) return false;
  std::this_thread::sleep_for(delay);
  // A program that ended before the delay is still an unreaped zombie, so the kill has no effect
  // and its own exit status is what waitpid reports.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

namespace {

// The state and process group of a process from its /proc/<pid>/stat; false
// when there is none.
bool ReadState(std::int64_t pid, char* state, std::int64_t* group) {
  // The line reads "pid (name) state ppid pgrp ..."; the name may hold blanks or ')', hence the
  // search for the last ')'.
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos || name_end + 4 >= stat.size()) return false;
  *state = stat[name_end + 2];
  size_t group_start = stat.find(' ', name_end + 4);  // after the parent's id
  if (group_start == std::string::npos) return false;
  *group = std::atoll(stat.c_str() + group_start + 1);
  return true;
}

// 'Z' is a zombie and 'X' a dead process.
bool Runs(char state) { return state != 'Z' && state != 'X'; }

std::vector<std::int64_t> AllProcesses() {
  std::vector<std::int64_t> pids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    // Only all-digit names are processes; entries such as "self" are skipped.
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
      pids.push_back(std::atoll(name.c_str()));
    }
  }
  return pids;
}

}  // namespace

bool ProcessRuns(std::int64_t pid) {
  char state = 0;
  std::int64_t group = 0;
  return ReadState(pid, &state, &group) && Runs(state);
}

std::vector<std::int64_t> ProcessesRunning(const std::filesystem::path& program) {
  std::vector<std::int64_t> found;
  std::error_code error;
  std::filesystem::path wanted = std::filesystem::canonical(program, error);
  for (std::int64_t pid : AllProcesses()) {
    std::filesystem::path runs =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (!error && runs == wanted && ProcessRuns(pid)) found.push_back(pid);
  }
  return found;
}

std::vector<std::int64_t> ProcessesOfGroup(std::int64_t group) {
  std::vector<std::int64_t> found;
  for (std::int64_t pid : AllProcesses()) {
    char state = 0;
    std::int64_t its_group = 0;
    if (ReadState(pid, &state, &its_group) && its_group == group && Runs(state)) {
      found.push_back(pid);
    }
  }
  return found;
}

}  // namespace testing_support
