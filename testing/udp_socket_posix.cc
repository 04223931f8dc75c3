#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "testing/udp_socket.h"

namespace testing_support {

HeldUdpPort::HeldUdpPort(IpVersion version) {
  bool v6 = version == IpVersion::kV6;
  int fd = socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  socket_ = fd;
  sockaddr_storage storage = {};
  socklen_t length;
  if (v6) {
    int only = 1;
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof(only));
    auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
    address->sin6_family = AF_INET6;
    address->sin6_addr = in6addr_any;
    length = sizeof(sockaddr_in6);
  } else {
    auto* address = reinterpret_cast<sockaddr_in*>(&storage);
    address->sin_family = AF_INET;
    address->sin_addr.s_addr = htonl(INADDR_ANY);
    length = sizeof(sockaddr_in);
  }
  auto* address = reinterpret_cast<sockaddr*>(&storage);
  if (bind(fd, address, length) == 0 && getsockname(fd, address, &length) == 0) {
    port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  }
}

HeldUdpPort::~HeldUdpPort() {
  if (socket_ >= 0) close(static_cast<int>(socket_));
}

}  // namespace testing_support
