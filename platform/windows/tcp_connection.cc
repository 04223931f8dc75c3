#include "platform/tcp_connection.h"

#include <winsock2.h>

#include "platform/windows/socket.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

// Picks which select set the socket goes into besides the failed set.
enum class Readiness { kReadable, kWritable };

// Waits until `handle` is ready or the deadline has passed (then *ready is
// false). A failed connect shows as an exception on Windows; it counts as
// ready, for SO_ERROR to tell.
Status WaitFor(SOCKET handle, Readiness readiness, TcpConnection::Deadline deadline, bool* ready) {
  *ready = false;
  // Rounded up, so 0.3 ms left still waits 1 ms instead of counting as spent.
  auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // A deadline already passed returns Ok with *ready false and no select at all.
  if (left.count() <= 0) return Status::Ok();
  fd_set wanted;
  FD_ZERO(&wanted);
  FD_SET(handle, &wanted);
  fd_set failed;
  FD_ZERO(&failed);
  FD_SET(handle, &failed);
  // Splits milliseconds into select's form: 2500 ms gives 2 s and 500000 microseconds.
  timeval wait = {.tv_sec = static_cast<long>(left.count() / 1000),
                  .tv_usec = static_cast<long>(left.count() % 1000 * 1000)};
  // Winsock ignores select's first argument; the socket sits in the failed set either way, so an
  // error also ends the wait as ready.
  int count = readiness == Readiness::kReadable ? select(0, &wanted, nullptr, &failed, &wait)
                                                : select(0, nullptr, &wanted, &failed, &wait);
  if (count == SOCKET_ERROR) {
    return WindowsErrorStatus("Cannot wait for a TCP connection", WSAGetLastError());
  }
  *ready = count > 0;
  return Status::Ok();
}

// Winsock is started for each connection and stopped with it; Windows counts the starts.
class WindowsTcpConnection final : public TcpConnection {
 public:
  // peer_ only serves the error messages.
  WindowsTcpConnection(SOCKET handle, std::uint16_t port)
      : handle_(handle), peer_("127.0.0.1 port " + std::to_string(port)) {}
  ~WindowsTcpConnection() override {
    // The socket is closed while this connection's Winsock start still counts.
    handle_.Reset();  // before the cleanup
    WSACleanup();
  }

  SOCKET handle() const { return handle_.Get(); }

  // send may take only part of the bytes: the loop drops what was taken and sends the rest,
  // waiting for room in between, until nothing is left or the deadline passes.
  Status Send(std::string_view bytes, Deadline deadline) override {
    while (!bytes.empty()) {
      int sent = send(handle_.Get(), bytes.data(), static_cast<int>(bytes.size()), 0);
      if (sent != SOCKET_ERROR) {
        bytes.remove_prefix(static_cast<std::size_t>(sent));
        continue;
      }
      if (int error = WSAGetLastError(); error != WSAEWOULDBLOCK) {
        return WindowsErrorStatus("Cannot send to " + peer_, error);
      }
      bool ready = false;
      if (Status waited = WaitFor(handle_.Get(), Readiness::kWritable, deadline, &ready);
          !waited.ok()) {
        return waited;
      }
      // Bytes sent before the deadline stay sent; the caller only learns the whole did not go.
      if (!ready) return Status::Error(peer_ + " took nothing more in time");
    }
    return Status::Ok();
  }

  // Appends what one recv gives, at most 4096 bytes, and returns, so callers loop for more; a
  // zero-length read is the peer's orderly close.
  Status Receive(Deadline deadline, std::string* received, bool* closed) override {
    *closed = false;
    for (;;) {
      char buffer[4096];
      int length = recv(handle_.Get(), buffer, sizeof(buffer), 0);
      if (length > 0) {
        received->append(buffer, static_cast<std::size_t>(length));
        return Status::Ok();
      }
      if (length == 0) {
        *closed = true;
        return Status::Ok();
      }
      if (int error = WSAGetLastError(); error != WSAEWOULDBLOCK) {
        return WindowsErrorStatus("Cannot receive from " + peer_, error);
      }
      bool ready = false;
      if (Status waited = WaitFor(handle_.Get(), Readiness::kReadable, deadline, &ready);
          !waited.ok()) {
        return waited;
      }
      if (!ready) return Status::Error(peer_ + " sent nothing in time");
    }
  }

 private:
  Socket handle_;
  std::string peer_;
};

}  // namespace

std::unique_ptr<TcpConnection> TcpConnection::ConnectToLoopback(std::uint16_t port,
                                                                Deadline deadline, Status* status) {
  std::string peer = "127.0.0.1 port " + std::to_string(port);
  WSADATA data;
  if (int error = WSAStartup(MAKEWORD(2, 2), &data); error != 0) {
    *status = WindowsErrorStatus("Cannot use the network", static_cast<DWORD>(error));
    return nullptr;
  }
  // From here the connection owns the socket and Winsock's start.
  auto connection =
      std::make_unique<WindowsTcpConnection>(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP), port);
  SOCKET handle = connection->handle();
  if (handle == INVALID_SOCKET) {
    *status = WindowsErrorStatus("Cannot make a TCP socket", WSAGetLastError());
    return nullptr;
  }
  u_long non_blocking = 1;
  if (ioctlsocket(handle, FIONBIO, &non_blocking) != 0) {
    *status = WindowsErrorStatus("Cannot make a TCP socket", WSAGetLastError());
    return nullptr;
  }
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  // A non-blocking connect normally fails at once with WSAEWOULDBLOCK; any other error is final,
  // and an immediate success skips the wait.
  if (connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    if (int error = WSAGetLastError(); error != WSAEWOULDBLOCK) {
      *status = WindowsErrorStatus("Cannot connect to " + peer, error);
      return nullptr;
    }
    bool ready = false;
    *status = WaitFor(handle, Readiness::kWritable, deadline, &ready);
    if (!status->ok()) return nullptr;
    if (!ready) {
      *status = Status::Error(peer + " accepted no connection in time");
      return nullptr;
    }
    // select counts a failed connect as ready, so SO_ERROR tells success (0) from a refusal; if
    // getsockopt itself fails, its own error is reported.
    int error = 0;
    int length = sizeof(error);
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0) {
      error = WSAGetLastError();
    }
    if (error != 0) {
      *status = WindowsErrorStatus("Cannot connect to " + peer, static_cast<DWORD>(error));
      return nullptr;
    }
  }
  *status = Status::Ok();
  return connection;
}

}  // namespace platform
