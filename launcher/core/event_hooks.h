// EventHooks: the operator's command (--on-event), run at each event of a
// server's run by the system's shell with the event in its environment:
// HOSTDECK_EVENT (started, ready, failed, hung, restarting, gave-up, stopped,
// exited), HOSTDECK_INSTANCE, HOSTDECK_DETAIL (one line), HOSTDECK_PID and
// HOSTDECK_EXIT_STATUS where they apply. The hooks run one after another in
// the order of the events, beside the run: a slow hook holds the run up in
// nothing, and each is bounded in time (killed past it). Their output goes to
// our standard error. A hook that fails is reported once, on the run's error
// stream, from the run's own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "launcher/core/run_news.h"

namespace hostdeck {

inline constexpr std::chrono::seconds kHookLimit{30};

class EventHooks final : public RunListener {
 public:
  EventHooks(std::string command, std::string instance, std::ostream& err,
             std::chrono::milliseconds limit = kHookLimit);
  // Ended(), if it was not called.
  ~EventHooks() override;

  void Heard(const RunNews& news) override;
  void Looked(const ServerInfo* answer, bool hung) override;
  // Waits for the hooks still to run, at most the limit for each of those
  // that came before, then reports what failed.
  void Ended() override;

 private:
  void Work();
  void ReportFailure();

  const std::string command_;
  const std::string instance_;
  std::ostream& err_;
  const std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<RunNews> waiting_;
  bool ending_ = false;
  bool running_ = false;
  std::string failure_;  // the first failure, until reported
  bool reported_ = false;
  std::thread worker_;
};

}  // namespace hostdeck
