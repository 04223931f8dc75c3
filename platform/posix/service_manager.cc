/*
 * Sends one datagram to a Unix socket named by a path or, with a leading '@', by an abstract name.
 */
#include "platform/service_manager.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"

namespace platform {

Status NotifyServiceManager(const std::string& socket_name, std::string_view message) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // Names that would fill sun_path are refused, as are names starting with neither '/' nor '@'.
  if (socket_name.empty() || socket_name.size() >= sizeof(address.sun_path) ||
      (socket_name[0] != '/' && socket_name[0] != '@')) {
    return Status::Error("Cannot notify the service manager at \"" + socket_name +
                         "\": not a socket's name");
  }
  std::memcpy(address.sun_path, socket_name.data(), socket_name.size());
  // A leading NUL marks an abstract name; the length counts exactly the name's bytes, so "@foo"
  // becomes NUL plus "foo", with no trailing NUL.
  if (socket_name[0] == '@') address.sun_path[0] = '\0';  // an abstract one
  socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socket_name.size());
  // Non-blocking, so a receiver whose queue is full makes the send fail instead of waiting.
  FileDescriptor fd(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) return ErrnoStatus("Cannot make a socket for the service manager", errno);
  ssize_t sent = sendto(fd.Get(), message.data(), message.size(), MSG_NOSIGNAL,
                        reinterpret_cast<sockaddr*>(&address), length);
  // A short send counts as a failure too.
  if (sent != static_cast<ssize_t>(message.size())) {
    return ErrnoStatus("Cannot notify the service manager at " + socket_name, errno);
  }
  return Status::Ok();
}

}  // namespace platform
