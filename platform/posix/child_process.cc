#include "platform/child_process.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/posix/errno_status.h"
#include "platform/posix/spawn.h"

namespace platform {
namespace {

class PosixChildProcess final : public ChildProcess {
 public:
  explicit PosixChildProcess(ProcessIdentity identity) : identity_(std::move(identity)) {}

  const ProcessIdentity& identity() const override { return identity_; }

  ProcessEnd Wait() override {
    if (waited_) return end_;
    int status = 0;
    while (waitpid(static_cast<pid_t>(identity_.pid), &status, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
    if (WIFSIGNALED(status)) {
      end_ = {.signalled = true, .code = WTERMSIG(status)};
    } else {
      end_ = {.signalled = false, .code = WEXITSTATUS(status)};
    }
    return end_;
  }

  Status Kill() override {
    if (waited_) return Status::Ok();
    if (kill(static_cast<pid_t>(identity_.pid), SIGKILL) != 0) {
      return ErrnoStatus("Cannot end process " + std::to_string(identity_.pid), errno);
    }
    return Status::Ok();
  }

 private:
  ProcessIdentity identity_;
  bool waited_ = false;
  ProcessEnd end_;
};

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string& executable,
                                                  std::string_view arguments, Status* status) {
  pid_t pid;
  *status = Spawn(executable, arguments, {.own_session = false, .output_file = {}}, &pid);
  if (!status->ok()) return nullptr;
  ProcessIdentity identity;
  if (!IdentifyProcess(pid, &identity).ok()) identity = {.pid = pid, .start = {}};
  return std::make_unique<PosixChildProcess>(std::move(identity));
}

}  // namespace platform
