#include "platform/running_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"
#include "platform/posix/spawn.h"

namespace platform {
namespace {

// Whether `identity` runs now: no when it is gone, has ended or its id now
// belongs to another process; failed when a process is there that cannot be
// identified, which must never pass for one that has ended.
Status Runs(const ProcessIdentity& identity, int pidfd, bool* runs) {
  *runs = false;
  pid_t pid = static_cast<pid_t>(identity.pid);
  ProcessState state;
  Status identified = ReadProcessState(pid, &state);
  if (identified.ok() && state.kind == ProcessState::Kind::kRuns) {
    *runs = state.identity == identity;
    return Status::Ok();
  }
  // Gone, or ended and waiting to be reaped (while its last threads end, its
  // pidfd may not tell so yet).
  if (identified.ok()) return Status::Ok();
  // A pidfd is readable once its process has ended.
  pollfd ended = {.fd = pidfd, .events = POLLIN, .revents = 0};
  bool gone = pidfd >= 0 ? poll(&ended, 1, 0) > 0 : kill(pid, 0) != 0 && errno == ESRCH;
  if (gone) return Status::Ok();
  return Status::Error("Cannot tell whether process " + std::to_string(pid) +
                       " is the one recorded: " + identified.message());
}

// A pidfd keeps naming the process it was opened for, so a signal sent through
// it can never reach a later process with the same id; without pidfds (kernels
// before 5.3) the identity is checked again just before each signal.
class PosixRunningProcess final : public RunningProcess {
 public:
  PosixRunningProcess(ProcessIdentity identity, FileDescriptor pidfd)
      : identity_(std::move(identity)), pidfd_(std::move(pidfd)) {}

  Status AskToStop() override { return Send(SIGTERM); }
  Status Kill() override { return Send(SIGKILL); }

  bool WaitForEnd(std::chrono::milliseconds limit) override {
    if (pidfd_) {
      pollfd ended = {.fd = pidfd_.Get(), .events = POLLIN, .revents = 0};
      return poll(&ended, 1, static_cast<int>(limit.count())) > 0;
    }
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      bool runs = true;
      // One that cannot be identified is not taken for ended.
      if (Runs(identity_, pidfd_.Get(), &runs).ok() && !runs) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

 private:
  Status Send(int signal_number) {
    int sent = 0;
    if (pidfd_) {
      sent =
          static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd_.Get(), signal_number, nullptr, 0));
    } else {
      bool runs = false;
      Status status = Runs(identity_, pidfd_.Get(), &runs);
      if (!status.ok()) return status;
      if (!runs) return Status::Ok();  // ended already
      sent = kill(static_cast<pid_t>(identity_.pid), signal_number);
    }
    if (sent != 0 && errno != ESRCH) {
      return ErrnoStatus("Cannot signal process " + std::to_string(identity_.pid), errno);
    }
    return Status::Ok();
  }

  ProcessIdentity identity_;
  FileDescriptor pidfd_;
};

}  // namespace

std::unique_ptr<RunningProcess> RunningProcess::Open(const ProcessIdentity& identity,
                                                     Status* status) {
  *status = Status::Ok();
  if (identity.pid <= 0 || identity.start.empty()) return nullptr;
  pid_t pid = static_cast<pid_t>(identity.pid);
  // Opened before the identity is read: if it matches then, the pidfd is that process.
  FileDescriptor pidfd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  if (!pidfd && errno == ESRCH) return nullptr;
  if (!pidfd && errno != ENOSYS) {
    *status = ErrnoStatus("Cannot look at process " + std::to_string(pid), errno);
    return nullptr;
  }
  bool runs = false;
  *status = Runs(identity, pidfd.Get(), &runs);
  if (!runs) return nullptr;
  return std::make_unique<PosixRunningProcess>(identity, std::move(pidfd));
}

}  // namespace platform
