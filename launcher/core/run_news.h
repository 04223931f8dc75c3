// RunNews: what happens in a server's run, as those who listen are told it:
// the operator's event hooks, systemd, Agones. Each listener takes what it
// needs and must return at once; a listener that calls out does so beside the
// run, never holding it up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/core/server_query.h"

namespace hostdeck {

enum class RunEvent {
  kStarted,     // a server process started (each start and restart)
  kReady,       // it answered its first query since it started
  kFailed,      // it ended with a failure: a status other than 0, a signal, a hang
  kHung,        // it stopped answering (or never began to) and is stopped
  kRestarting,  // it is started again after a pause
  kGaveUp,      // it failed too often: the run ends without another start
  kStopped,     // the operator's stop ended it
  kExited,      // it ended on its own and the run ends
};

// "started", "ready", "failed", "hung", "restarting", "gave-up", "stopped", "exited".
std::string_view EventName(RunEvent event);

struct RunNews {
  RunEvent event = RunEvent::kStarted;
  std::string detail;              // one line for a person
  std::int64_t pid = 0;            // the server's process, where one is meant
  std::optional<int> exit_status;  // where the server has ended
};

class RunListener {
 public:
  virtual ~RunListener() = default;
  virtual void Heard(const RunNews& news) = 0;
  // Each look of the watch: the server's answer (null when it gave none), and
  // whether it is taken for hung.
  virtual void Looked(const ServerInfo* answer, bool hung) = 0;
  // The run has ended; a listener that works beside it finishes here.
  virtual void Ended() = 0;
};

// Tells every listener of a list, in its order.
class RunListeners final : public RunListener {
 public:
  void Add(RunListener& listener) { listeners_.push_back(&listener); }
  void Heard(const RunNews& news) override;
  void Looked(const ServerInfo* answer, bool hung) override;
  void Ended() override;

 private:
  std::vector<RunListener*> listeners_;
};

// "3/16 players on DM_Amos (Winslow Bank)": how an answer is summed up.
std::string AnswerSummary(const ServerInfo& info);

}  // namespace hostdeck
