/*
 * Catches SIGTERM, SIGINT and SIGHUP while a PosixStopRequests lives. It records the last one,
 * passes it on to the child registered through PassOnTo, and wakes WaitFor by writing a byte into
 * a pipe. The handler and the object share only the namespace-level atomics and pipe, so this
 * state is process-wide. The constructor resets that state and installs the handlers, and the
 * destructor restores the earlier dispositions.
 */
#include "platform/stop_requests.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/posix/handles.h"

namespace platform {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the handler touches: lock-free atomics and a pipe, all it may use.
std::atomic<pid_t> child_pid{0};
std::atomic<int> last_request{0};
FileDescriptor wake_pipe[2];

void OnStopSignal(int signal_number, siginfo_t* info, void*) {
  // kill and write may change errno under the interrupted code, so it is restored before
  // returning.
  int saved_errno = errno;
  last_request.store(signal_number);
  // What the terminal sends goes to the whole foreground process group, the
  // child included; anything else reached us alone.
  pid_t child = child_pid.load();
  if (child > 0 && info->si_code != SI_KERNEL) kill(child, signal_number);
  char byte = 0;
  // The write end is non-blocking, so a full pipe drops the byte instead of stalling the handler;
  // one unread byte is enough to wake poll.
  [[maybe_unused]] ssize_t ignored = write(wake_pipe[1].Get(), &byte, 1);
  errno = saved_errno;
}

class PosixStopRequests final : public StopRequests {
 public:
  PosixStopRequests() {
    last_request.store(0);
    child_pid.store(0);
    int ends[2];
    // O_NONBLOCK keeps the handler's write from blocking, and O_CLOEXEC keeps the pipe out of
    // programs started later.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      wake_pipe[0].Reset(ends[0]);
      wake_pipe[1].Reset(ends[1]);
    }
    struct sigaction action = {};
    action.sa_sigaction = OnStopSignal;
    // SA_RESTART makes system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
      // previous_[i] keeps each signal's old disposition so the destructor can put it back.
      sigaction(kStopSignals[i], &action, &previous_[i]);
    }
  }

  ~PosixStopRequests() override {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
      sigaction(kStopSignals[i], &previous_[i], nullptr);
    }
    child_pid.store(0);
    for (FileDescriptor& end : wake_pipe) end.Reset();
  }

  void PassOnTo(ChildProcess* child) override {
    pid_t pid = child != nullptr ? static_cast<pid_t>(child->identity().pid) : 0;
    child_pid.store(pid);
    int request = last_request.load();
    // A request that came before any child was registered is replayed to the new child at once.
    if (pid > 0 && request != 0) kill(pid, request);
  }

  bool asked() const override { return last_request.load() != 0; }

  void WaitFor(std::chrono::milliseconds duration) override {
    auto deadline = std::chrono::steady_clock::now() + duration;
    while (!asked()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // The remaining time is recomputed on each round. For 250 ms asked with 240 ms gone, poll
      // waits at most 10 ms; at zero or below it returns.
      if (left.count() <= 0) return;
      pollfd woken = {.fd = wake_pipe[0].Get(), .events = POLLIN, .revents = 0};
      poll(&woken, 1, static_cast<int>(left.count()));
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
