#include "platform/udp_port.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"

namespace platform {

Status TryBindUdpPort(std::uint16_t port, bool* in_use) {
  *in_use = false;
  FileDescriptor socket_fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket_fd) return ErrnoStatus("Cannot make a UDP socket", errno);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  int bound = bind(socket_fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address));
  int error = errno;
  if (bound == 0) return Status::Ok();
  *in_use = error == EADDRINUSE;
  return ErrnoStatus("Cannot bind UDP port " + std::to_string(port), error);
}

}  // namespace platform
