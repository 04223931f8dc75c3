#include <winsock2.h>

#include "testing/udp_socket.h"

namespace testing_support {

HeldUdpPort::HeldUdpPort() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  SOCKET handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (handle == INVALID_SOCKET) return;
  socket_ = static_cast<std::intptr_t>(handle);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  int length = sizeof(address);
  if (bind(handle, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

HeldUdpPort::~HeldUdpPort() {
  if (socket_ != -1) closesocket(static_cast<SOCKET>(socket_));
  WSACleanup();
}

}  // namespace testing_support
