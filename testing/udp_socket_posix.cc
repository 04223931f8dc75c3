/*
 * Holds a UDP port on POSIX. The constructor binds a datagram socket to the wildcard address of
 * the requested family with port 0, then reads back the port the system picked. The socket stays
 * bound for the object's life, so others find the port taken.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include "platform/posix/handles.h"
#include "testing/udp_socket.h"

namespace testing_support {

struct HeldUdpPort::Socket {
  platform::FileDescriptor fd;
};

HeldUdpPort::HeldUdpPort(IpVersion version) : socket_(std::make_unique<Socket>()) {
  bool v6 = version == IpVersion::kV6;
  socket_->fd.Reset(socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket_->fd) return;
  int fd = socket_->fd.Get();
  sockaddr_storage storage = {};
  socklen_t length;
  if (v6) {
    int only = 1;
    // With IPV6_V6ONLY set, the IPv6 socket does not also claim the same port on IPv4.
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
  // getsockname rewrites storage and length in place; port_ stays 0 when either call fails.
  if (bind(fd, address, length) == 0 && getsockname(fd, address, &length) == 0) {
    port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  }
}

HeldUdpPort::~HeldUdpPort() = default;

}  // namespace testing_support
