// ServiceNotifier: what systemd is told of a run when it started us as a
// service of Type=notify ($NOTIFY_SOCKET): READY=1 at the server's first
// answer, STATUS= with its players and map at each answer (and what happens
// between), WATCHDOG=1 at each answer when the unit has a watchdog, and
// STOPPING=1 when the run ends. One datagram each; a socket that takes none is
// reported once.
#pragma once

#include <ostream>
#include <string>

#include "launcher/core/run_news.h"

namespace hostdeck {

class ServiceNotifier final : public RunListener {
 public:
  // `socket` as $NOTIFY_SOCKET names it; `watchdog` when the unit set one.
  ServiceNotifier(std::string socket, bool watchdog, std::ostream& err)
      : socket_(std::move(socket)), watchdog_(watchdog), err_(err) {}

  void Heard(const RunNews& news) override;
  void Looked(const ServerInfo* answer, bool hung) override;
  void Ended() override;

 private:
  void Notify(const std::string& message);

  std::string socket_;
  bool watchdog_;
  std::ostream& err_;
  bool ready_ = false;
  bool failing_ = false;
};

// Whether the unit set a watchdog for this process: $WATCHDOG_USEC is set and
// $WATCHDOG_PID, where it is set, names `pid`.
bool WatchdogFor(const char* watchdog_usec, const char* watchdog_pid, std::int64_t pid);

}  // namespace hostdeck
