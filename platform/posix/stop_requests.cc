#include "platform/stop_requests.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/posix/child_process_posix.h"

namespace platform {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the handler touches: a lock-free atomic and a pipe, all it may use.
std::atomic<int> last_request{0};
int wake_pipe[2] = {-1, -1};

void OnStopSignal(int signal_number) {
  int saved_errno = errno;
  last_request.store(signal_number);
  char byte = 0;
  [[maybe_unused]] ssize_t ignored = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

class PosixStopRequests final : public StopRequests {
 public:
  PosixStopRequests() {
    last_request.store(0);
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
      sigaction(kStopSignals[i], &action, &previous_[i]);
    }
  }

  ~PosixStopRequests() override {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
      sigaction(kStopSignals[i], &previous_[i], nullptr);
    }
    for (int& end : wake_pipe) {
      if (end >= 0) close(end);
      end = -1;
    }
  }

  bool asked() const override { return last_request.load() != 0; }

  // The group is the server's own, outside the terminal's group: whatever the
  // terminal sent reached us alone, so it goes on to the whole group.
  void PassOnTo(ChildProcess& child) override {
    int request = last_request.load();
    if (request != 0) kill(-GroupOf(child), request);
  }

  void WaitFor(std::chrono::milliseconds duration, ChildProcess* child) override {
    auto deadline = std::chrono::steady_clock::now() + duration;
    int ended = child != nullptr ? EndDescriptorOf(*child) : -1;
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return;
      if (child != nullptr && child->Ended()) return;
      pollfd ready[2] = {{.fd = wake_pipe[0], .events = POLLIN, .revents = 0},
                         {.fd = ended, .events = POLLIN, .revents = 0}};
      // Without a pidfd the child's end is looked for now and then.
      long long slice = child != nullptr && ended < 0 ? 50 : static_cast<long long>(left.count());
      int count = poll(ready, ended >= 0 ? 2 : 1,
                       static_cast<int>(std::min<long long>(slice, left.count())));
      if (count > 0 && (ready[0].revents & POLLIN) != 0) {
        char drained[64];
        while (read(wake_pipe[0], drained, sizeof(drained)) > 0) {
        }
        return;
      }
      if (count > 0 && (ready[1].revents & POLLIN) != 0) return;
    }
  }

 private:
  struct sigaction previous_[std::size(kStopSignals)];
};

}  // namespace

std::unique_ptr<StopRequests> StopRequests::Catch() {
  return std::make_unique<PosixStopRequests>();
}

}  // namespace platform
