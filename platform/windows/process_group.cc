#include "platform/process_group.h"

#include "platform/running_process.h"

namespace platform {
namespace {

// The rest of a server's processes are in its job, which its owner holds and
// which kills them when the owner goes: what is left is the first process, if
// that (a server that an earlier hostdeck-cli left running on its own).
class WindowsProcessGroup final : public ProcessGroup {
 public:
  explicit WindowsProcessGroup(std::unique_ptr<RunningProcess> first) : first_(std::move(first)) {}

  Status AskToStop() override { return first_->AskToStop(); }
  Status Kill() override { return first_->Kill(); }
  bool WaitForEnd(std::chrono::milliseconds limit) override { return first_->WaitForEnd(limit); }

 private:
  std::unique_ptr<RunningProcess> first_;
};

}  // namespace

std::unique_ptr<ProcessGroup> ProcessGroup::Open(const ProcessIdentity& first, Status* status) {
  std::unique_ptr<RunningProcess> process = RunningProcess::Open(first, status);
  if (process == nullptr) return nullptr;
  return std::make_unique<WindowsProcessGroup>(std::move(process));
}

}  // namespace platform
