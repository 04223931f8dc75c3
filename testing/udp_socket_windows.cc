#include <winsock2.h>

#include "platform/windows/socket.h"
#include "testing/udp_socket.h"

namespace testing_support {

struct HeldUdpPort::Socket {
  platform::Socket handle;
};

HeldUdpPort::HeldUdpPort() : socket_(std::make_unique<Socket>()) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  socket_->handle.Reset(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
  if (!socket_->handle) return;
  SOCKET handle = socket_->handle.Get();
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
  socket_->handle.Reset();  // before the cleanup
  WSACleanup();
}

}  // namespace testing_support
