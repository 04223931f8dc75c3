// Agones: the game server's side of Agones' SDK, spoken to the SDK sidecar of
// its pod through the sidecar's REST port (plain HTTP/1.1 on 127.0.0.1), and
// what a watched run tells it.
//
// Every call is one request on a connection of its own, bounded by the
// timeout. A sidecar that is missing, slow or refusing makes a failed Status
// (the reporter below writes it on the error stream once), never an exception
// or a wait without end: it must never stop the server.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "platform/status.h"

namespace hostdeck {

// Where Agones tells the game server the REST port, and the port without it.
inline constexpr std::string_view kAgonesPortVariable = "AGONES_SDK_HTTP_PORT";
inline constexpr std::uint16_t kAgonesDefaultPort = 9358;

// The port that kAgonesPortVariable names: its value, or null when it is not set.
platform::Status AgonesPortFromEnvironment(const char* value, std::uint16_t* port);

class AgonesSdk {
 public:
  explicit AgonesSdk(std::uint16_t port,
                     std::chrono::milliseconds timeout = std::chrono::seconds(1));

  // POST /ready: the server takes players. The sidecar may start after the
  // server; a failed Ready is to be tried again.
  platform::Status Ready();
  // POST /health: the server is alive. Agones takes the server for unhealthy
  // when these stop (after the fleet's periodSeconds times failureThreshold).
  platform::Status Health();
  // PUT /metadata/label: the label agones.dev/sdk-KEY of the GameServer.
  platform::Status SetLabel(std::string_view key, std::string_view value);
  // POST /shutdown: the server has ended; Agones removes it.
  platform::Status Shutdown();

 private:
  platform::Status Call(std::string_view method, std::string_view path, std::string_view body);

  std::uint16_t port_;
  std::chrono::milliseconds timeout_;
};

// What a watched run tells Agones: Ready at the server's first answer, the
// player count as the label "players" whenever it changes, Health at each look
// while the server is not hung (in its start grace and short silences too, so
// that only the watch's verdict makes it unhealthy), none once it is hung, and
// Shutdown at the end. A failing call is written on `err` once, when it starts
// failing, and once more when it works again; Ready and the label are tried
// again at the next look.
class AgonesReporter {
 public:
  AgonesReporter(AgonesSdk& sdk, std::ostream& err) : sdk_(sdk), err_(err) {}

  // One look of the watch: the player count of the server's answer, or none
  // when it did not answer; `hung` once the watch has taken it for hung.
  void Looked(std::optional<int> players, bool hung);
  // The run has ended.
  void Ended();

 private:
  enum Call { kReady, kLabel, kHealth, kShutdown, kCallCount };
  bool Report(Call call, const platform::Status& status);

  AgonesSdk& sdk_;
  std::ostream& err_;
  bool ready_ = false;
  std::optional<int> labelled_players_;
  bool failing_[kCallCount] = {};
};

}  // namespace hostdeck
