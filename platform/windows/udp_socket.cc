/*
 * Gives a connected, non-blocking IPv4 UDP socket that sends one datagram per call and receives
 * with a timeout. Open starts Winsock, resolves the host to its first IPv4 address, makes the
 * socket non-blocking and connects it, so send needs no address and recv takes datagrams only from
 * that peer. Each failure path undoes the Winsock start. Receive loops recv then select until a
 * datagram, a refusal or the deadline.
 */
#include "platform/udp_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/windows/win_status.h"

namespace platform {
namespace {

// Winsock is started for each socket and stopped with it; Windows counts the starts.
class WindowsUdpSocket final : public UdpSocket {
 public:
  // Owns the handle and one Winsock start from Open.
  explicit WindowsUdpSocket(SOCKET handle) : handle_(handle) {}
  // The socket is closed before its Winsock start is given back.
  ~WindowsUdpSocket() override {
    closesocket(handle_);
    WSACleanup();
  }
  WindowsUdpSocket(const WindowsUdpSocket&) = delete;
  WindowsUdpSocket& operator=(const WindowsUdpSocket&) = delete;

  Status Send(std::string_view datagram) override {
    if (send(handle_, datagram.data(), static_cast<int>(datagram.size()), 0) == SOCKET_ERROR) {
      return WindowsErrorStatus("Cannot send a UDP datagram", WSAGetLastError());
    }
    return Status::Ok();
  }

  Status Receive(std::span<char> buffer, std::chrono::milliseconds timeout,
                 Reception* reception) override {
    *reception = {};
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      int length = recv(handle_, buffer.data(), static_cast<int>(buffer.size()), 0);
      int error = length == SOCKET_ERROR ? WSAGetLastError() : 0;
      // With WSAEMSGSIZE the buffer still holds the datagram's first bytes: a 600-byte datagram
      // into a 512-byte buffer gives size 512 and truncated.
      if (length != SOCKET_ERROR || error == WSAEMSGSIZE) {
        reception->kind = Reception::Kind::kDatagram;
        reception->truncated = error == WSAEMSGSIZE;
        reception->size = reception->truncated ? buffer.size() : static_cast<std::size_t>(length);
        return Status::Ok();
      }
      // How a UDP socket learns of the peer's "port unreachable" (Wine may say refused).
      if (error == WSAECONNRESET || error == WSAECONNREFUSED) {
        reception->kind = Reception::Kind::kRefused;
        return Status::Ok();
      }
      if (error != WSAEWOULDBLOCK) {
        return WindowsErrorStatus("Cannot receive a UDP datagram", error);
      }
      // Recomputed each turn, so a select that wakes without a datagram does not stretch the total
      // wait.
      auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return Status::Ok();
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(handle_, &readable);
      timeval wait = {.tv_sec = static_cast<long>(left.count() / 1000),
                      .tv_usec = static_cast<long>(left.count() % 1000 * 1000)};
      // Data or timeout alike, the loop tries recv again; the deadline check above is what ends
      // it.
      if (select(0, &readable, nullptr, nullptr, &wait) == SOCKET_ERROR) {
        return WindowsErrorStatus("Cannot wait for a UDP datagram", WSAGetLastError());
      }
    }
  }

 private:
  SOCKET handle_;
};

}  // namespace

std::unique_ptr<UdpSocket> UdpSocket::Open(const std::string& host, std::uint16_t port,
                                           Status* status) {
  WSADATA data;
  if (int error = WSAStartup(MAKEWORD(2, 2), &data); error != 0) {
    *status = WindowsErrorStatus("Cannot use the network", static_cast<DWORD>(error));
    return nullptr;
  }
  addrinfo hints = {};
  // Only IPv4 is asked for, and only the first answer is used below.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0) {
    *status = WindowsErrorStatus("Cannot find the IPv4 address of \"" + host + "\"",
                                 static_cast<DWORD>(error));
    WSACleanup();
    return nullptr;
  }
  // Stays null on every failure, which decides the WSACleanup below.
  std::unique_ptr<UdpSocket> result;
  u_long non_blocking = 1;
  SOCKET handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (handle == INVALID_SOCKET) {
    *status = WindowsErrorStatus("Cannot make a UDP socket", WSAGetLastError());
  } else if (ioctlsocket(handle, FIONBIO, &non_blocking) != 0 ||
             connect(handle, found->ai_addr, static_cast<int>(found->ai_addrlen)) != 0) {
    *status = WindowsErrorStatus("Cannot address " + host + " port " + service, WSAGetLastError());
    // No object owns the handle yet, so it is closed here.
    closesocket(handle);
  } else {
    *status = Status::Ok();
    result = std::make_unique<WindowsUdpSocket>(handle);
  }
  freeaddrinfo(found);
  // A socket that was made keeps Winsock started until its destructor.
  if (result == nullptr) WSACleanup();
  return result;
}

}  // namespace platform
