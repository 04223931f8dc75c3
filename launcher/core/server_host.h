// ServerHost: the servers that hostdeck-cli runs for one set of settings,
// each with an owner from before it starts to after it ends. The owner is the
// hostdeck-cli process that waits for the server: a foreground run itself, or
// for a plain launch a hostdeck-cli started to outlive the launch
// ("hostdeck-cli supervise"). It holds the set's owner lock, so there is never
// a second one, records itself before it starts the server, starts the server
// held until it is recorded too, and records each change, so that "status",
// "stop" and "launch" see the server at every moment, whatever is killed and
// when. The server runs in a group of its own with whatever it starts (a
// process group; a job object on Windows), which a stop reaches whole.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/core/foreground_run.h"
#include "launcher/core/outcome.h"
#include "launcher/core/server_log.h"
#include "launcher/core/server_record.h"
#include "platform/process_group.h"
#include "platform/running_process.h"
#include "platform/status.h"
#include "platform/stop_requests.h"

namespace hostdeck {

// The files of one set of settings' servers, in its state folder.
struct HostFiles {
  std::string folder;

  std::string Record() const;       // server.record
  std::string Log() const;          // server.log, and server.log.1 ... older ones
  std::string OwnerLock() const;    // owner.lock, held by the owner while it runs
  std::string StopRequest() const;  // stop.request, how long "stop" gives the server
};

inline constexpr std::string_view kServerRecordFile = "server.record";
inline constexpr std::string_view kServerLogFile = "server.log";

// What is known of a set's server.
struct HostedServer {
  enum class State {
    kNone,       // nothing recorded
    kDamaged,    // a record that names no process; `damage` says why
    kEnded,      // the recorded run has ended
    kStarting,   // the owner runs, with no server at the moment (it starts one)
    kRunning,    // the server runs, with its owner
    kOwnerless,  // the server's group runs, but its owner ended without it
  };
  State state = State::kNone;
  ServerRecord record;
  std::string damage;
  std::unique_ptr<platform::RunningProcess> owner;  // while it runs
  std::unique_ptr<platform::ProcessGroup> group;    // while any of it runs

  bool runs() const {
    return state == State::kStarting || state == State::kRunning || state == State::kOwnerless;
  }
};

// Failed when the record cannot be read or the system cannot tell whether a
// recorded process runs.
platform::Status FindServer(const HostFiles& files, HostedServer* found);

// "status": whether the server runs, since when, and its command line. An
// ended run's record is forgotten; a damaged one is reported and kept.
Outcome ServerStatus(const HostFiles& files);

// "stop": asks the owner to stop the server (giving it `grace` to end before
// its whole group is killed) and waits for the owner to say how it went; the
// group of a server whose owner is gone is stopped here alike.
Outcome StopServer(const HostFiles& files, std::chrono::seconds grace);

// Before a launch: refused while a server of the set runs (a second one would
// take its record and with it "stop"); a damaged record is moved aside, with a
// warning, and an ended run's record forgotten.
Outcome CheckNoServerRuns(const HostFiles& files);

// What an owner runs.
struct OwnedRun {
  std::string executable;
  std::string arguments;           // the argument text, passwords and all
  std::string shown_command_line;  // passwords masked
  std::chrono::seconds grace{10};  // for a stop request that names no other
  RestartPolicy restart;
  // Detached: the server's output goes to the set's logs (within these
  // limits), and its standard input is empty; otherwise it shares ours.
  bool detached = false;
  LogLimits log;
  // Watched through queries at this port of 127.0.0.1 (the game port + 10
  // unless the operator named another).
  WatchPolicy watch;
  std::uint16_t game_port = 0;
  std::uint16_t query_port = 0;
  // Whom the run tells: the operator's hook (empty: none), run with
  // HOSTDECK_INSTANCE set to `instance`; systemd's socket ($NOTIFY_SOCKET;
  // empty: none) and whether it keeps a watchdog; Agones' SDK sidecar at this
  // port of 127.0.0.1 (0: none).
  std::string on_event;
  std::string instance;
  std::string notify_socket;
  bool watchdog = false;
  std::uint16_t agones_port = 0;

  bool operator==(const OwnedRun&) const = default;
};

// How a launcher hands a run to "hostdeck-cli supervise" on its standard input.
std::string FormatOwnedRun(const OwnedRun& run);
std::optional<OwnedRun> ParseOwnedRun(std::string_view text);

// How "hostdeck-cli supervise" answers the launch that started it.
std::string FormatOwnerAnswer(const Outcome& outcome);
std::optional<Outcome> ParseOwnerAnswer(std::string_view text);

// The owner of the server of `run`, in this process.
class ServerOwner {
 public:
  // Takes the owner lock (refused while another owner holds it, or while a
  // server whose owner is gone runs), records itself, starts the server held,
  // records it and lets it run. Null when the server did not start, with
  // *outcome saying why; otherwise *outcome is done, reporting its process id.
  static std::unique_ptr<ServerOwner> Start(const HostFiles& files, const OwnedRun& run,
                                            platform::StopRequests& requests, Outcome* outcome);

  ~ServerOwner();

  // Watches the server until the run ends (RunInForeground, with `clock`;
  // null: real time, and with the run's watch, hooks, systemd and Agones),
  // telling on `out` that it is ready and on `err` why it restarts, is hung or
  // how a stop went (a detached owner: both in the log); records how the run
  // ended.
  RunEnd Watch(RestartClock* clock, std::ostream& out, std::ostream& err);

 private:
  struct State;
  explicit ServerOwner(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// A plain launch: starts `owner_program` ("hostdeck-cli supervise") to outlive
// us, hands it the run and waits (at most `wait`) for its word that the server
// started. kDone with the server's process id in the report, or why not.
Outcome StartOwner(const std::string& owner_program, std::string_view owner_arguments,
                   const OwnedRun& run, std::chrono::milliseconds wait);

}  // namespace hostdeck
