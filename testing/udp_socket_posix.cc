#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "testing/udp_socket.h"

namespace testing_support {

HeldUdpPort::HeldUdpPort() {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  socket_ = fd;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  socklen_t length = sizeof(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

HeldUdpPort::~HeldUdpPort() {
  if (socket_ >= 0) close(static_cast<int>(socket_));
}

}  // namespace testing_support
