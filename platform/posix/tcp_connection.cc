/*
 * Gives non-blocking TCP connections to a loopback port. ConnectToLoopback starts the connect and
 * waits for it against a deadline. Send and Receive retry after EINTR, and whenever the socket
 * would block they wait through the shared WaitFor helper. Every wait measures against one
 * absolute steady-clock deadline, so repeated waits in one call never run past it. A deadline that
 * passes becomes a failed Status naming the peer.
 */
#include "platform/tcp_connection.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"

namespace platform {
namespace {

// Waits until `fd` is ready for `events` or the deadline has passed (then false).
Status WaitFor(int fd, short events, TcpConnection::Deadline deadline, bool* ready) {
  *ready = false;
  for (;;) {
    // ceil rounds up, so 0.4 ms left becomes a 1 ms poll instead of a zero-timeout spin.
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Status::Ok();
    pollfd waiting = {.fd = fd, .events = events, .revents = 0};
    // A positive count also covers error or hang-up flags in revents; the following send, recv or
    // SO_ERROR check then reports the real error.
    int count = poll(&waiting, 1, static_cast<int>(left.count()));
    if (count > 0) {
      *ready = true;
      return Status::Ok();
    }
    // EINTR loops back and recomputes the time left from the clock.
    if (count < 0 && errno != EINTR) return ErrnoStatus("Cannot wait for a TCP connection", errno);
  }
}

class PosixTcpConnection final : public TcpConnection {
 public:
  PosixTcpConnection(FileDescriptor fd, std::uint16_t port)
      : fd_(std::move(fd)), peer_("127.0.0.1 port " + std::to_string(port)) {}

  Status Send(std::string_view bytes, Deadline deadline) override {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL: a peer that has gone is a failure here, not SIGPIPE.
      ssize_t sent = send(fd_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent >= 0) {
        // A partial send drops only what went out: of 10000 bytes with 6000 accepted, 4000 remain
        // for the next round.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
        continue;
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return ErrnoStatus("Cannot send to " + peer_, errno);
      }
      // Only EAGAIN or EWOULDBLOCK reach here, meaning the send buffer is full, so wait for room
      // before trying again.
      bool ready = false;
      if (Status waited = WaitFor(fd_.Get(), POLLOUT, deadline, &ready); !waited.ok())
        return waited;
      if (!ready) return Status::Error(peer_ + " took nothing more in time");
    }
    return Status::Ok();
  }

  Status Receive(Deadline deadline, std::string* received, bool* closed) override {
    *closed = false;
    for (;;) {
      char buffer[4096];
      // Returns after the first successful read, having appended at most 4096 bytes; callers call
      // again for more.
      ssize_t length = recv(fd_.Get(), buffer, sizeof(buffer), 0);
      if (length > 0) {
        received->append(buffer, static_cast<std::size_t>(length));
        return Status::Ok();
      }
      // recv returning 0 means the peer shut down in order, reported as ok with *closed set.
      if (length == 0) {
        *closed = true;
        return Status::Ok();
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        return ErrnoStatus("Cannot receive from " + peer_, errno);
      }
      bool ready = false;
      if (Status waited = WaitFor(fd_.Get(), POLLIN, deadline, &ready); !waited.ok()) return waited;
      if (!ready) return Status::Error(peer_ + " sent nothing in time");
    }
  }

 private:
  FileDescriptor fd_;
  std::string peer_;
};

}  // namespace

std::unique_ptr<TcpConnection> TcpConnection::ConnectToLoopback(std::uint16_t port,
                                                                Deadline deadline, Status* status) {
  std::string peer = "127.0.0.1 port " + std::to_string(port);
  // SOCK_NONBLOCK makes connect return at once with EINPROGRESS, so the deadline can bound the
  // wait.
  FileDescriptor socket_fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket_fd) {
    *status = ErrnoStatus("Cannot make a TCP socket", errno);
    return nullptr;
  }
  int fd = socket_fd.Get();
  // The connection owns the descriptor before connect, so every early return closes the socket; fd
  // is a borrowed copy for the calls below.
  auto connection = std::make_unique<PosixTcpConnection>(std::move(socket_fd), port);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    // EINTR is handled like EINPROGRESS: the attempt goes on in the background and is awaited the
    // same way.
    if (errno != EINPROGRESS && errno != EINTR) {
      *status = ErrnoStatus("Cannot connect to " + peer, errno);
      return nullptr;
    }
    bool ready = false;
    *status = WaitFor(fd, POLLOUT, deadline, &ready);
    if (!status->ok()) return nullptr;
    if (!ready) {
      *status = Status::Error(peer + " accepted no connection in time");
      return nullptr;
    }
    int error = 0;
    socklen_t length = sizeof(error);
    // Writability only says the attempt has finished. SO_ERROR says whether it succeeded, for
    // example ECONNREFUSED when nothing listens on the port.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) {
      *status = ErrnoStatus("Cannot connect to " + peer, error);
      return nullptr;
    }
  }
  *status = Status::Ok();
  return connection;
}

}  // namespace platform
