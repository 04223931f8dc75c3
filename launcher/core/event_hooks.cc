/*
 * Runs the hook command on one worker thread, fed through a queue guarded by mutex_, and reports
 * the first failure on err_. Heard queues the news and wakes the worker. The worker runs each hook
 * with the lock released, sets running_ meanwhile, and keeps the first failure in failure_. Heard,
 * Looked and Ended each write that failure once, through ReportFailure, on their caller's thread.
 */
#include "launcher/core/event_hooks.h"

#include "launcher/core/message.h"
#include "platform/shell_command.h"

namespace hostdeck {

// worker_ is declared last, so its thread starts only after every member that Work uses is built.
EventHooks::EventHooks(std::string command, std::string instance, std::ostream& err,
                       std::chrono::milliseconds limit)
    : command_(std::move(command)),
      instance_(std::move(instance)),
      err_(err),
      limit_(limit),
      worker_([this] { Work(); }) {}

EventHooks::~EventHooks() { Ended(); }

void EventHooks::Heard(const RunNews& news) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // News that comes after Ended has begun is dropped.
    if (ending_) return;
    waiting_.push_back(news);
  }
  changed_.notify_all();
  ReportFailure();
}

// A look only gives the run's thread a chance to write a failure that the worker found.
void EventHooks::Looked(const ServerInfo*, bool) { ReportFailure(); }

void EventHooks::Ended() {
  {
    std::unique_lock<std::mutex> hold(mutex_);
    if (!worker_.joinable()) return;
    // Each hook that is still to run may take its limit; none takes longer.
    auto deadline = std::chrono::steady_clock::now() +
                    limit_ * static_cast<int>(waiting_.size() + (running_ ? 1 : 0));
    // With two hooks waiting, one running and the 30 s default, the wait lasts at most 90 s.
    changed_.wait_until(hold, deadline, [this] { return waiting_.empty() && !running_; });
    // Hooks still queued at the deadline are dropped and make one failure, unless a failure is
    // already kept.
    if (!waiting_.empty() && failure_.empty()) {
      failure_ = HooksNotRun(waiting_.size());
    }
    waiting_.clear();
    ending_ = true;
  }
  changed_.notify_all();
  // join waits for a hook that is still running, which RunShellCommand bounds by limit_.
  worker_.join();
  ReportFailure();
}

void EventHooks::Work() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    changed_.wait(hold, [this] { return ending_ || !waiting_.empty(); });
    // The wait wakes only for news or ending_, and Ended empties the queue before it sets ending_,
    // so this return happens only at the end.
    if (waiting_.empty()) return;
    RunNews news = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = true;
    // The lock is released while the shell runs, so Heard can queue and Ended can wait in the
    // meantime.
    hold.unlock();
    platform::Environment environment = {
        {"HOSTDECK_EVENT", std::string(EventName(news.event))},
        {"HOSTDECK_INSTANCE", instance_},
        {"HOSTDECK_DETAIL", news.detail},
        {"HOSTDECK_PID", news.pid != 0 ? std::to_string(news.pid) : ""},
        {"HOSTDECK_EXIT_STATUS", news.exit_status ? std::to_string(*news.exit_status) : ""},
    };
    int exit_status = 0;
    platform::Status ran = platform::RunShellCommand(command_, environment, limit_, &exit_status);
    hold.lock();
    running_ = false;
    // failure_ is never cleared, so only the first failure is ever kept.
    if (failure_.empty() && (!ran.ok() || exit_status != 0)) {
      failure_ = HookFailed(EventName(news.event), ran.ok() ? "" : ran.message(), exit_status);
    }
    changed_.notify_all();
  }
}

void EventHooks::ReportFailure() {
  std::string failure;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    if (reported_ || failure_.empty()) return;
    reported_ = true;
    failure = failure_;
  }
  // Written outside the lock, so a slow stream does not hold up the worker.
  err_ << "warning: " << failure << '\n';
}

}  // namespace hostdeck
