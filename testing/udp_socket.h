// UDP ports for tests: one held by the test itself, as another program on the
// machine would hold the game port, and a free one for a test's server, so
// that no test needs a port (the game's 7777) that a real server may hold.
#pragma once

#include <cstdint>
#include <memory>

namespace testing_support {

enum class IpVersion { kV4, kV6 };

class HeldUdpPort {
 public:
  // Binds a free port on every address of `version` (the system picks it);
  // an IPv6 port is held for IPv6 alone.
  explicit HeldUdpPort(IpVersion version = IpVersion::kV4);
  ~HeldUdpPort();
  HeldUdpPort(const HeldUdpPort&) = delete;
  HeldUdpPort& operator=(const HeldUdpPort&) = delete;

  // 0 when no port could be bound (for IPv6: the machine has no IPv6).
  std::uint16_t port() const { return port_; }

 private:
  struct Socket;  // the system's socket, closed with the port
  std::unique_ptr<Socket> socket_;
  std::uint16_t port_ = 0;
};

// A port that nothing holds on IPv4 or IPv6 at the moment of the call, as the
// launch's port check finds it; 0 when none was found.
std::uint16_t FreeUdpPort();

}  // namespace testing_support
