#include "testing/udp_socket.h"

#include "platform/udp_port.h"

namespace testing_support {

std::uint16_t FreeUdpPort() {
  // The system's pick is free on IPv4; one also held on IPv6 is rare.
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::uint16_t port = HeldUdpPort().port();
    bool in_use = false;
    if (port != 0 && platform::TryBindUdpPort(port, &in_use).ok()) return port;
  }
  return 0;
}

}  // namespace testing_support
