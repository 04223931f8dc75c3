/*
 * Runs a command with /bin/sh -c in a process group of its own, with our environment plus the
 * given variables, input from /dev/null and its output sent where our standard error goes. It
 * waits up to the limit and kills the whole group on a timeout, and also after a normal end. The
 * exit status is the exit code, or 128 plus the number of the signal that ended it.
 */
#include "platform/shell_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"

extern char** environ;

namespace platform {
namespace {

// Ours, with `added` in place of any variable of the same name.
std::vector<std::string> EnvironmentWith(const Environment& added) {
  // A variable is replaced only when its name is followed straight by '=', so adding PATH replaces
  // "PATH=..." but keeps "PATHX=...". The added variables follow all of ours.
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view variable = *entry;
    bool replaced = false;
    for (const auto& [name, value] : added) {
      replaced = replaced || (variable.starts_with(name) && variable.size() > name.size() &&
                              variable[name.size()] == '=');
    }
    if (!replaced) variables.emplace_back(variable);
  }
  for (const auto& [name, value] : added) variables.push_back(name + "=" + value);
  return variables;
}

// Whether `pid` ended within `limit`; its status then.
bool WaitWithin(pid_t pid, std::chrono::milliseconds limit, int* status) {
  auto deadline = std::chrono::steady_clock::now() + limit;
#ifdef SYS_pidfd_open
  // A pidfd turns readable when the child ends, so poll wakes at once instead of sleeping in 20 ms
  // steps.
  FileDescriptor ended(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
#else
  FileDescriptor ended;
#endif
  for (;;) {
    pid_t got = waitpid(pid, status, WNOHANG);
    if (got == pid) return true;
    if (got < 0 && errno != EINTR) return true;  // not ours to wait for: nothing to wait on
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (ended) {
      pollfd readable = {.fd = ended.Get(), .events = POLLIN, .revents = 0};
      poll(&readable, 1, static_cast<int>(left.count()));
    } else {
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(20)));
    }
  }
}

}  // namespace

Status RunShellCommand(const std::string& command, const Environment& environment,
                       std::chrono::milliseconds limit, int* exit_status) {
  *exit_status = -1;
  std::vector<std::string> variables = EnvironmentWith(environment);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  // Copies, because argv must hold non-const char pointers.
  std::string shell = "/bin/sh", flag = "-c", text = command;
  char* argv[] = {shell.data(), flag.data(), text.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Duplicates descriptor 2 onto 1, so the command's output goes where our standard error goes.
  posix_spawn_file_actions_adddup2(&actions, 2, 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  // A group of its own, so that what it starts ends with it when it is killed.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  pid_t pid;
  int error = posix_spawn(&pid, shell.c_str(), &actions, &attributes, argv, envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return ErrnoStatus("Cannot run " + command, error);

  int status = 0;
  // Within the limit the result is the exit code, or 128 plus the signal's number when a signal
  // ended it, so SIGTERM gives 143; a timeout gives 137, that is 128 + SIGKILL.
  if (!WaitWithin(pid, limit, &status)) {
    // The negative pid signals the whole group, including whatever the shell started.
    kill(-pid, SIGKILL);
    // Reaps the killed shell, retrying when interrupted, so no zombie is left.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    *exit_status = 128 + SIGKILL;
    return Status::Error(
        "It had not ended after " +
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
        " s and was killed.");
  }
  *exit_status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  // What it left in its group has no one to wait for it.
  kill(-pid, SIGKILL);
  return Status::Ok();
}

}  // namespace platform
