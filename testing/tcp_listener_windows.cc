#include <winsock2.h>

#include "testing/tcp_listener.h"

namespace testing_support {
namespace {

bool Readable(SOCKET handle, std::chrono::milliseconds timeout) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(handle, &readable);
  timeval wait = {.tv_sec = static_cast<long>(timeout.count() / 1000),
                  .tv_usec = static_cast<long>(timeout.count() % 1000 * 1000)};
  return select(0, &readable, nullptr, nullptr, &wait) > 0;
}

class WindowsTcpPeer final : public TcpPeer {
 public:
  explicit WindowsTcpPeer(SOCKET handle) : handle_(handle) {}
  ~WindowsTcpPeer() override { closesocket(handle_); }
  WindowsTcpPeer(const WindowsTcpPeer&) = delete;
  WindowsTcpPeer& operator=(const WindowsTcpPeer&) = delete;

  bool Receive(std::chrono::milliseconds timeout, std::string* received) override {
    if (!Readable(handle_, timeout)) return true;
    char buffer[4096];
    int length = recv(handle_, buffer, sizeof(buffer), 0);
    if (length <= 0) return false;
    received->append(buffer, static_cast<std::size_t>(length));
    return true;
  }

  bool Send(std::string_view bytes) override {
    while (!bytes.empty()) {
      int sent = send(handle_, bytes.data(), static_cast<int>(bytes.size()), 0);
      if (sent == SOCKET_ERROR) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

 private:
  SOCKET handle_;
};

}  // namespace

// Winsock is started with the listener and stopped with it; the peers it
// accepted must end before it.
LoopbackTcpListener::LoopbackTcpListener() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  SOCKET handle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (handle == INVALID_SOCKET) return;
  socket_ = static_cast<std::intptr_t>(handle);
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
  if (socket_ >= 0) closesocket(static_cast<SOCKET>(socket_));
  WSACleanup();
}

std::unique_ptr<TcpPeer> LoopbackTcpListener::Accept(std::chrono::milliseconds timeout) {
  SOCKET listening = static_cast<SOCKET>(socket_);
  if (port_ == 0 || !Readable(listening, timeout)) return nullptr;
  SOCKET handle = accept(listening, nullptr, nullptr);
  if (handle == INVALID_SOCKET) return nullptr;
  return std::make_unique<WindowsTcpPeer>(handle);
}

}  // namespace testing_support
