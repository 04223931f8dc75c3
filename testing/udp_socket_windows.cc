/*
 * Holds a UDP port with Winsock. The constructor starts Winsock, binds a datagram socket to the
 * wildcard address of the requested family with port 0, and reads back the chosen port. The
 * destructor closes the socket before WSACleanup ends that start.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/windows/socket.h"
#include "testing/udp_socket.h"

namespace testing_support {

struct HeldUdpPort::Socket {
  platform::Socket handle;
};

HeldUdpPort::HeldUdpPort(IpVersion version) : socket_(std::make_unique<Socket>()) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  bool v6 = version == IpVersion::kV6;
  socket_->handle.Reset(socket(v6 ? AF_INET6 : AF_INET, SOCK_DGRAM, IPPROTO_UDP));
  if (!socket_->handle) return;
  SOCKET handle = socket_->handle.Get();
  sockaddr_storage storage = {};
  int length;
  if (v6) {
    // Set explicitly, so the IPv6 socket holds the port on IPv6 alone whatever the system's
    // default for such sockets.
    DWORD only = 1;
    setsockopt(handle, IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&only),
               sizeof(only));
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
  if (bind(handle, address, length) == 0 && getsockname(handle, address, &length) == 0) {
    port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  }
}

HeldUdpPort::~HeldUdpPort() {
  socket_->handle.Reset();  // before the cleanup
  WSACleanup();
}

}  // namespace testing_support
