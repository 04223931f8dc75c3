// A UDP port held by the test itself, as another program on the machine would
// hold the game port.
#pragma once

#include <cstdint>
#include <memory>

namespace testing_support {

class HeldUdpPort {
 public:
  // Binds a free port on every address (the system picks it).
  HeldUdpPort();
  ~HeldUdpPort();
  HeldUdpPort(const HeldUdpPort&) = delete;
  HeldUdpPort& operator=(const HeldUdpPort&) = delete;

  // 0 when no port could be bound.
  std::uint16_t port() const { return port_; }

 private:
  struct Socket;  // the system's socket, closed with the port
  std::unique_ptr<Socket> socket_;
  std::uint16_t port_ = 0;
};

}  // namespace testing_support
