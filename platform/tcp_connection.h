// TcpConnection: a TCP connection to a port of this machine's loopback address,
// 127.0.0.1, as the client of a local service uses it (the Agones SDK sidecar's
// REST port). Every call waits at most until the deadline it is given: a peer
// that does not accept, take or send bytes makes a failed Status, never a wait
// without end. The caller owns it; it is closed at destruction.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

class TcpConnection {
 public:
  using Deadline = std::chrono::steady_clock::time_point;

  // Connects to 127.0.0.1 at `port`. On failure (nothing listens there, no
  // connection by the deadline) *status says why and the result is null.
  static std::unique_ptr<TcpConnection> ConnectToLoopback(std::uint16_t port, Deadline deadline,
                                                          Status* status);

  virtual ~TcpConnection() = default;

  // Sends all of `bytes`.
  virtual Status Send(std::string_view bytes, Deadline deadline) = 0;

  // Waits for bytes from the peer and appends those that came to *received;
  // *closed tells that the peer has closed its side (nothing more will come).
  // Ok means that bytes came or the peer closed.
  virtual Status Receive(Deadline deadline, std::string* received, bool* closed) = 0;
};

}  // namespace platform
