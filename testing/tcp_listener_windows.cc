#include <winsock2.h>

#include "platform/windows/socket.h"
#include "testing/tcp_listener.h"

namespace testing_support {
namespace {

bool Readable(SOCKET handle, std::chrono::milliseconds timeout) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(handle, &readable);
  // select takes seconds and microseconds: 2500 ms becomes 2 s and 500000 µs.
  timeval wait = {.tv_sec = static_cast<long>(timeout.count() / 1000),
                  .tv_usec = static_cast<long>(timeout.count() % 1000 * 1000)};
  // Winsock ignores the first argument; a result above 0 means the one socket is readable, which
  // includes a client that has closed.
  return select(0, &readable, nullptr, nullptr, &wait) > 0;
}

class WindowsTcpPeer final : public TcpPeer {
 public:
  explicit WindowsTcpPeer(SOCKET handle) : handle_(handle) {}

  bool Receive(std::chrono::milliseconds timeout, std::string* received) override {
    if (!Readable(handle_.Get(), timeout)) return true;
    char buffer[4096];
    int length = recv(handle_.Get(), buffer, sizeof(buffer), 0);
    // 0 means the client closed its side and SOCKET_ERROR is negative; both end the connection for
    // the caller.
    if (length <= 0) return false;
    received->append(buffer, static_cast<std::size_t>(length));
    return true;
  }

  bool Send(std::string_view bytes) override {
    while (!bytes.empty()) {
      int sent = send(handle_.Get(), bytes.data(), static_cast<int>(bytes.size()), 0);
      if (sent == SOCKET_ERROR) return false;
      // A short send drops only the bytes that went out, e.g. 10000 bytes sent as 6000 leaves 4000
      // for the next pass.
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

 private:
  platform::Socket handle_;
};

}  // namespace

// Winsock is started with the listener and stopped with it; the peers it
// accepted must end before it.
struct LoopbackTcpListener::Socket {
  platform::Socket handle;
};

LoopbackTcpListener::LoopbackTcpListener() : socket_(std::make_unique<Socket>()) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  socket_->handle.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!socket_->handle) return;
  SOCKET handle = socket_->handle.Get();
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof(address);
  if (bind(handle, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(handle, 8) == 0 &&
      getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

LoopbackTcpListener::~LoopbackTcpListener() {
  socket_->handle.Reset();  // before the cleanup
  // Pairs with the WSAStartup of the constructor; Winsock counts its starts, so listeners and held
  // ports alive elsewhere keep it running.
  WSACleanup();
}

std::unique_ptr<TcpPeer> LoopbackTcpListener::Accept(std::chrono::milliseconds timeout) {
  SOCKET listening = socket_->handle.Get();
  if (port_ == 0 || !Readable(listening, timeout)) return nullptr;
  SOCKET handle = accept(listening, nullptr, nullptr);
  if (handle == INVALID_SOCKET) return nullptr;
  return std::make_unique<WindowsTcpPeer>(handle);
}

}  // namespace testing_support
