/*
 * Turns run news and server answers into messages for the service manager over socket_, and keeps
 * two flags across calls: ready_, so READY=1 is sent once per notifier, and failing_, so a string
 * of failed sends warns only once.
 */
#include "launcher/core/service_notifier.h"

#include <cstdlib>

#include "platform/service_manager.h"

namespace hostdeck {

void ServiceNotifier::Heard(const RunNews& news) {
  switch (news.event) {
    case RunEvent::kReady:
      if (!ready_) Notify("READY=1\nSTATUS=" + news.detail);
      ready_ = true;
      break;
    case RunEvent::kHung:
    case RunEvent::kRestarting:
    case RunEvent::kFailed:
      Notify("STATUS=" + std::string(EventName(news.event)) + ": " + news.detail);
      break;
    default:
      break;
  }
}

void ServiceNotifier::Looked(const ServerInfo* answer, bool) {
  if (answer == nullptr) return;
  // WATCHDOG=1 rides on each answer, so the watchdog is fed only while answers arrive; a null
  // answer sends nothing at all.
  Notify("STATUS=" + AnswerSummary(*answer) + (watchdog_ ? "\nWATCHDOG=1" : ""));
}

void ServiceNotifier::Ended() { Notify("STOPPING=1"); }

void ServiceNotifier::Notify(const std::string& message) {
  platform::Status sent = platform::NotifyServiceManager(socket_, message);
  // Warns on the first failure only; a later success clears failing_, so the next failure warns
  // again.
  if (!sent.ok() && !failing_) err_ << "warning: " << sent.message() << '\n';
  failing_ = !sent.ok();
}

bool WatchdogFor(const char* watchdog_usec, const char* watchdog_pid, std::int64_t pid) {
  if (watchdog_usec == nullptr || *watchdog_usec == '\0') return false;
  // A $WATCHDOG_PID that strtoll cannot read counts as 0, which matches only a pid of 0.
  return watchdog_pid == nullptr || *watchdog_pid == '\0' ||
         std::strtoll(watchdog_pid, nullptr, 10) == pid;
}

}  // namespace hostdeck
