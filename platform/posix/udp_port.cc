#include "platform/udp_port.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <string>

#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"

namespace platform {
namespace {

// Binds and closes a socket on every address of `family`. A machine without
// IPv6 answers ok for it: nothing can hold a port there.
Status TryBind(int family, std::uint16_t port, bool* in_use) {
  bool v6 = family == AF_INET6;
  std::string what = "UDP port " + std::to_string(port) + (v6 ? " (IPv6)" : "");
  FileDescriptor socket_fd(socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket_fd) {
    if (v6 && (errno == EAFNOSUPPORT || errno == EPROTONOSUPPORT)) return Status::Ok();
    return ErrnoStatus("Cannot make a socket for " + what, errno);
  }
  sockaddr_storage storage = {};
  socklen_t length;
  if (v6) {
    // Alone, so that an IPv4 holder does not count twice and an IPv6 one counts.
    int only = 1;
    setsockopt(socket_fd.Get(), IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof(only));
    auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
    address->sin6_family = AF_INET6;
    address->sin6_addr = in6addr_any;
    address->sin6_port = htons(port);
    length = sizeof(sockaddr_in6);
  } else {
    auto* address = reinterpret_cast<sockaddr_in*>(&storage);
    address->sin_family = AF_INET;
    address->sin_addr.s_addr = htonl(INADDR_ANY);
    address->sin_port = htons(port);
    length = sizeof(sockaddr_in);
  }
  int bound = bind(socket_fd.Get(), reinterpret_cast<sockaddr*>(&storage), length);
  int error = errno;
  if (bound == 0 || (v6 && error == EADDRNOTAVAIL)) return Status::Ok();
  *in_use = error == EADDRINUSE;
  return ErrnoStatus("Cannot bind " + what, error);
}

}  // namespace

Status TryBindUdpPort(std::uint16_t port, bool* in_use) {
  *in_use = false;
  Status status = TryBind(AF_INET, port, in_use);
  if (!status.ok()) return status;
  return TryBind(AF_INET6, port, in_use);
}

}  // namespace platform
