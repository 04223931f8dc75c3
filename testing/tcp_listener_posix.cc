#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/posix/handles.h"
#include "testing/tcp_listener.h"

namespace testing_support {
namespace {

// True only when poll reports the descriptor readable in time; a timeout (0) and an error (-1)
// both give false, while a closed client counts as readable so that recv can report it.
bool Readable(int fd, std::chrono::milliseconds timeout) {
  pollfd waiting = {.fd = fd, .events = POLLIN, .revents = 0};
  return poll(&waiting, 1, static_cast<int>(timeout.count())) > 0;
}

class PosixTcpPeer final : public TcpPeer {
 public:
  explicit PosixTcpPeer(int fd) : fd_(fd) {}

  bool Receive(std::chrono::milliseconds timeout, std::string* received) override {
    // Nothing arriving in time is no failure: the connection stays usable and the caller may wait
    // again.
    if (!Readable(fd_.Get(), timeout)) return true;
    char buffer[4096];
    ssize_t length = recv(fd_.Get(), buffer, sizeof(buffer), 0);
    // recv gives 0 when the client shut its side and -1 on an error; both end the connection for
    // the caller.
    if (length <= 0) return false;
    received->append(buffer, static_cast<std::size_t>(length));
    return true;
  }

  bool Send(std::string_view bytes) override {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL turns a write to a closed connection into a -1 return instead of a SIGPIPE.
      ssize_t sent = send(fd_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

 private:
  platform::FileDescriptor fd_;
};

}  // namespace

struct LoopbackTcpListener::Socket {
  platform::FileDescriptor fd;
};

LoopbackTcpListener::LoopbackTcpListener() : socket_(std::make_unique<Socket>()) {
  socket_->fd.Reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket_->fd) return;
  int fd = socket_->fd.Get();
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // The zeroed port in the address lets bind pick a free one, which getsockname then writes back;
  // port_ stays 0 if any of the three steps fails.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

LoopbackTcpListener::~LoopbackTcpListener() = default;

std::unique_ptr<TcpPeer> LoopbackTcpListener::Accept(std::chrono::milliseconds timeout) {
  if (port_ == 0 || !Readable(socket_->fd.Get(), timeout)) return nullptr;
  int fd = accept4(socket_->fd.Get(), nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::make_unique<PosixTcpPeer>(fd);
}

}  // namespace testing_support
