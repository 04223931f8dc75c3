#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <vector>

#include "platform/posix/child_process_posix.h"
#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"
#include "platform/posix/spawn.h"

extern char** environ;

namespace platform {
namespace {

class PosixChildProcess final : public ChildProcess {
 public:
  PosixChildProcess(std::string executable, pid_t pid, ProcessIdentity identity, FileDescriptor go,
                    FileDescriptor failed)
      : executable_(std::move(executable)),
        pid_(pid),
        identity_(std::move(identity)),
        go_(std::move(go)),
        failed_(std::move(failed)) {
#ifdef SYS_pidfd_open
    ended_fd_.Reset(static_cast<int>(syscall(SYS_pidfd_open, pid_, 0)));
#endif
  }

  // The group does not outlive its owner's hold on it.
  ~PosixChildProcess() override {
    go_.Reset();  // a held child ends as it reads the end of it
    if (!reaped_) {
      kill(-pid_, SIGKILL);
      Reap();
    }
  }

  const ProcessIdentity& identity() const override { return identity_; }
  int group() const { return pid_; }
  int ended_fd() const { return ended_fd_.Get(); }

  Status Run() override {
    char go = 1;
    if (write(go_.Get(), &go, 1) != 1) return ErrnoStatus("Cannot start " + executable_, errno);
    go_.Reset();
    // The exec closes this end; a failed one writes its errno first.
    int error = 0;
    ssize_t got;
    do {
      got = read(failed_.Get(), &error, sizeof(error));
    } while (got < 0 && errno == EINTR);
    failed_.Reset();
    if (got == sizeof(error)) {
      Reap();
      end_ = ProcessEnd{.signalled = false, .code = 127};
      return ErrnoStatus("Cannot start " + executable_, error);
    }
    return Status::Ok();
  }

  std::optional<ProcessEnd> Ended() override {
    if (end_ || go_) return end_;
    // Noticed but not reaped: while it waits to be reaped, its id (and its
    // group's) cannot go to another process, so the group can still be killed.
    siginfo_t info = {};
    int result;
    do {
      result = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    if (result != 0 || info.si_pid != pid_) return std::nullopt;
    if (info.si_code == CLD_EXITED) {
      end_ = ProcessEnd{.signalled = false, .code = info.si_status};
    } else {
      end_ = ProcessEnd{.signalled = true, .code = info.si_status};
    }
    return end_;
  }

  Status AskToStop() override {
    if (kill(-pid_, SIGTERM) != 0 && errno != ESRCH) {
      return ErrnoStatus("Cannot signal the processes of group " + std::to_string(pid_), errno);
    }
    return Status::Ok();
  }

  Status KillGroup() override {
    Status status;
    if (kill(-pid_, SIGKILL) != 0 && errno != ESRCH) {
      status = ErrnoStatus("Cannot end the processes of group " + std::to_string(pid_), errno);
    }
    if (end_) Reap();
    return status;
  }

 private:
  void Reap() {
    if (reaped_) return;
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }

  std::string executable_;
  pid_t pid_;
  ProcessIdentity identity_;
  FileDescriptor go_;      // written once to let the held child run the program
  FileDescriptor failed_;  // where the child says why the program could not be run
  FileDescriptor ended_fd_;
  std::optional<ProcessEnd> end_;
  bool reaped_ = false;
};

// In the child between fork and exec: only calls that are safe after a fork.
[[noreturn]] void BecomeServer(pid_t parent, int input, int output, int go, int failed,
                               const char* program, char* const* argv) {
  setpgid(0, 0);
#ifdef __linux__
  // Our death kills it, so no server runs that no owner waits for.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  if (getppid() != parent) _exit(127);
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    sigaction(signal_number, &default_action, nullptr);
  }
  if (input >= 0) dup2(input, 0);
  if (output >= 0) {
    dup2(output, 1);
    dup2(output, 2);
  }
  char byte = 0;
  ssize_t got;
  do {
    got = read(go, &byte, 1);
  } while (got < 0 && errno == EINTR);
  if (got != 1) _exit(127);  // the owner ended before it recorded us
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(program, argv, environ);
  int error = errno;
  ssize_t written = write(failed, &error, sizeof(error));
  (void)written;
  _exit(127);
}

}  // namespace

int EndDescriptorOf(ChildProcess& child) {
  return static_cast<PosixChildProcess&>(child).ended_fd();
}

int GroupOf(const ChildProcess& child) {
  return static_cast<const PosixChildProcess&>(child).group();
}

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string& executable,
                                                  std::string_view arguments, OutputPipe* output,
                                                  Status* status) {
  PreparedProgram prepared = PrepareProgram(executable, arguments);
  std::vector<char*> argv = prepared.Argv();

  // A terminal is read only by its foreground group, which the server's own
  // group is not: a read would stop it.
  FileDescriptor nothing;
  if (output != nullptr || isatty(0)) {
    nothing.Reset(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!nothing) {
      *status = ErrnoStatus("Cannot open /dev/null", errno);
      return nullptr;
    }
  }
  int go_pipe[2], failed_pipe[2];
  if (pipe2(go_pipe, O_CLOEXEC) != 0) {
    *status = ErrnoStatus("Cannot start " + executable, errno);
    return nullptr;
  }
  FileDescriptor go_read(go_pipe[0]), go_write(go_pipe[1]);
  if (pipe2(failed_pipe, O_CLOEXEC) != 0) {
    *status = ErrnoStatus("Cannot start " + executable, errno);
    return nullptr;
  }
  FileDescriptor failed_read(failed_pipe[0]), failed_write(failed_pipe[1]);

  // No handler of ours may run in the child before it has put the defaults back.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    close(go_pipe[1]);
    BecomeServer(parent, nothing.Get(), output != nullptr ? WritingEndOf(*output) : -1, go_pipe[0],
                 failed_pipe[1], prepared.program.c_str(), argv.data());
  }
  int fork_error = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (pid < 0) {
    *status = ErrnoStatus("Cannot start " + executable, fork_error);
    return nullptr;
  }
  // Set here too, so that the group exists before anyone is told of it.
  setpgid(pid, pid);
  ProcessIdentity identity;
  *status = IdentifyProcess(pid, &identity);
  auto child = std::make_unique<PosixChildProcess>(executable, pid, identity, std::move(go_write),
                                                   std::move(failed_read));
  if (!status->ok()) return nullptr;  // killed and reaped as it goes
  return child;
}

}  // namespace platform
