// UdpSocket: a UDP socket that exchanges datagrams with one peer, a host and a
// port, as a query client does. It has a port of its own, chosen by the system,
// and takes datagrams from that peer alone, so an answer to an earlier socket
// or a stray sender never reaches it. The caller owns it; it is closed at
// destruction. IPv4 only, as the game's servers are.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// What one Receive got.
struct Reception {
  enum class Kind {
    kDatagram,  // a datagram, in the buffer
    kTimedOut,  // nothing came within the time
    kRefused,   // the peer's system says that nothing takes datagrams at its port
  };
  Kind kind = Kind::kTimedOut;
  std::size_t size = 0;    // kDatagram: how many of its bytes are in the buffer
  bool truncated = false;  // kDatagram: it was longer than the buffer, the rest is lost
};

class UdpSocket {
 public:
  // Finds `host` (an IPv4 address, or a name such as "localhost": its first
  // IPv4 address) and makes a socket for it at `port`. On failure *status says
  // why and the result is null.
  static std::unique_ptr<UdpSocket> Open(const std::string& host, std::uint16_t port,
                                         Status* status);

  virtual ~UdpSocket() = default;

  // Sends one datagram to the peer.
  virtual Status Send(std::string_view datagram) = 0;

  // Waits at most `timeout` for one datagram from the peer and copies it into
  // `buffer`. Datagrams that came before are taken first, without waiting.
  // A failure other than the three kinds of Reception makes the Status.
  virtual Status Receive(std::span<char> buffer, std::chrono::milliseconds timeout,
                         Reception* reception) = 0;
};

}  // namespace platform
