#include "platform/udp_port.h"

#include <winsock2.h>

#include "platform/windows/socket.h"
#include "platform/windows/win_status.h"

namespace platform {

Status TryBindUdpPort(std::uint16_t port, bool* in_use) {
  *in_use = false;
  WSADATA data;
  if (int error = WSAStartup(MAKEWORD(2, 2), &data); error != 0) {
    return WindowsErrorStatus("Cannot use the network", static_cast<DWORD>(error));
  }
  Status status;
  // Closed at the end of the if, before the cleanup.
  if (Socket socket_handle(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)); !socket_handle) {
    status = WindowsErrorStatus("Cannot make a UDP socket", WSAGetLastError());
  } else {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (bind(socket_handle.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      DWORD error = WSAGetLastError();
      *in_use = error == WSAEADDRINUSE;
      status = WindowsErrorStatus("Cannot bind UDP port " + std::to_string(port), error);
    }
  }
  WSACleanup();
  return status;
}

}  // namespace platform
