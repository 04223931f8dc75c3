#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/posix/handles.h"
#include "testing/udp_socket.h"

namespace testing_support {

struct HeldUdpPort::Socket {
  platform::FileDescriptor fd;
};

HeldUdpPort::HeldUdpPort() : socket_(std::make_unique<Socket>()) {
  socket_->fd.Reset(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket_->fd) return;
  int fd = socket_->fd.Get();
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  socklen_t length = sizeof(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

HeldUdpPort::~HeldUdpPort() = default;

}  // namespace testing_support
