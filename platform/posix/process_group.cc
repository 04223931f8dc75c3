#include "platform/process_group.h"

#include <dirent.h>
#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"
#include "platform/posix/spawn.h"

namespace platform {
namespace {

// Whether a process of group `group` runs that began no earlier than `first`,
// its first process. While any process is in a group, the system gives the
// group's id to no new process, so a later group of that id cannot hold a
// process that began before its own first one.
Status AnyRuns(pid_t group, const ProcessIdentity& first, bool* runs) {
  *runs = false;
  ProcessState state;
  Status status = ReadProcessState(group, &state);
  if (!status.ok()) return status;
  if (state.kind == ProcessState::Kind::kRuns) {
    // The first process runs still, or its id went to another process, which
    // it can only have got once the group was empty.
    *runs = state.identity == first;
    return Status::Ok();
  }
  FolderStream processes(opendir("/proc"));
  if (!processes) return ErrnoStatus("Cannot read /proc", errno);
  while (dirent* entry = readdir(processes.Get())) {
    char* end = nullptr;
    long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    // A process that ends while we look is not one that runs.
    if (!ReadProcessState(static_cast<pid_t>(pid), &state).ok()) continue;
    if (state.kind == ProcessState::Kind::kRuns && state.group == group &&
        BeganNoEarlier(state.identity, first)) {
      *runs = true;
      return Status::Ok();
    }
  }
  return Status::Ok();
}

class PosixProcessGroup final : public ProcessGroup {
 public:
  explicit PosixProcessGroup(ProcessIdentity first) : first_(std::move(first)) {}

  Status AskToStop() override { return Send(SIGTERM); }
  Status Kill() override { return Send(SIGKILL); }

  // By the processes' state: one that ended but waits to be reaped (by a
  // parent that does not) has ended.
  bool WaitForEnd(std::chrono::milliseconds limit) override {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      bool runs = true;
      if (AnyRuns(group(), first_, &runs).ok() && !runs) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

 private:
  pid_t group() const { return static_cast<pid_t>(first_.pid); }

  Status Send(int signal_number) {
    bool runs = false;
    Status status = AnyRuns(group(), first_, &runs);
    if (!status.ok()) return status;
    if (runs && kill(-group(), signal_number) != 0 && errno != ESRCH) {
      return ErrnoStatus("Cannot signal the processes of group " + std::to_string(group()), errno);
    }
    return Status::Ok();
  }

  ProcessIdentity first_;
};

}  // namespace

std::unique_ptr<ProcessGroup> ProcessGroup::Open(const ProcessIdentity& first, Status* status) {
  bool runs = false;
  *status = Status::Ok();
  if (first.pid <= 1 || first.start.empty()) return nullptr;
  *status = AnyRuns(static_cast<pid_t>(first.pid), first, &runs);
  if (!status->ok() || !runs) return nullptr;
  return std::make_unique<PosixProcessGroup>(first);
}

}  // namespace platform
