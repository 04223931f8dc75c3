#include "platform/udp_port.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/windows/socket.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

// Binds and closes a socket on every address of `family`; closed before the
// caller's WSACleanup. A machine without
// IPv6 answers ok for it: nothing can hold a port there.
Status TryBind(int family, std::uint16_t port, bool* in_use) {
  bool v6 = family == AF_INET6;
  std::string what = "UDP port " + std::to_string(port) + (v6 ? " (IPv6)" : "");
  Socket socket_handle(socket(family, SOCK_DGRAM, IPPROTO_UDP));
  if (!socket_handle) {
    DWORD error = WSAGetLastError();
    if (v6 && (error == WSAEAFNOSUPPORT || error == WSAEPROTONOSUPPORT)) return Status::Ok();
    return WindowsErrorStatus("Cannot make a socket for " + what, error);
  }
  sockaddr_storage storage = {};
  int length;
  if (v6) {
    // Alone, so that an IPv4 holder does not count twice and an IPv6 one counts.
    DWORD only = 1;
    setsockopt(socket_handle.Get(), IPPROTO_IPV6, IPV6_V6ONLY, reinterpret_cast<const char*>(&only),
               sizeof(only));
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
  Status status;
  if (bind(socket_handle.Get(), reinterpret_cast<sockaddr*>(&storage), length) != 0) {
    DWORD error = WSAGetLastError();
    if (!v6 || error != WSAEADDRNOTAVAIL) {
      *in_use = error == WSAEADDRINUSE;
      status = WindowsErrorStatus("Cannot bind " + what, error);
    }
  }
  return status;
}

}  // namespace

Status TryBindUdpPort(std::uint16_t port, bool* in_use) {
  *in_use = false;
  WSADATA data;
  if (int error = WSAStartup(MAKEWORD(2, 2), &data); error != 0) {
    return WindowsErrorStatus("Cannot use the network", static_cast<DWORD>(error));
  }
  Status status = TryBind(AF_INET, port, in_use);
  if (status.ok()) status = TryBind(AF_INET6, port, in_use);
  WSACleanup();
  return status;
}

}  // namespace platform
