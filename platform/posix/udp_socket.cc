/*
 * Opens a UDP socket connected to the IPv4 address found for a host and port, and sends and
 * receives single datagrams on it. Open resolves the name with getaddrinfo, connects to the first
 * result so that send needs no address, and hands the descriptor to PosixUdpSocket. PosixUdpSocket
 * owns that descriptor and closes it when destroyed. Receive alternates non-blocking recv with
 * poll until a deadline. It reports a datagram, a refusal, or nothing at all when time runs out,
 * each with an ok Status.
 */
#include "platform/udp_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_status.h"

namespace platform {
namespace {

class PosixUdpSocket final : public UdpSocket {
 public:
  explicit PosixUdpSocket(int fd) : fd_(fd) {}
  // The object owns fd_ and closes it once; copying is deleted so that two objects never close the
  // same descriptor.
  ~PosixUdpSocket() override { close(fd_); }
  PosixUdpSocket(const PosixUdpSocket&) = delete;
  PosixUdpSocket& operator=(const PosixUdpSocket&) = delete;

  Status Send(std::string_view datagram) override {
    // A datagram goes out whole or not at all, so only EINTR is retried.
    while (send(fd_, datagram.data(), datagram.size(), 0) < 0) {
      if (errno != EINTR) return ErrnoStatus("Cannot send a UDP datagram", errno);
    }
    return Status::Ok();
  }

  Status Receive(std::span<char> buffer, std::chrono::milliseconds timeout,
                 Reception* reception) override {
    *reception = {};
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      // MSG_TRUNC: the datagram's whole length, so a longer one is seen as cut.
      ssize_t length = recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
      // With a 512-byte buffer and a 700-byte datagram, recv returns 700, so truncated is true and
      // size is 512.
      if (length >= 0) {
        auto size = static_cast<std::size_t>(length);
        reception->kind = Reception::Kind::kDatagram;
        reception->truncated = size > buffer.size();
        reception->size = reception->truncated ? buffer.size() : size;
        return Status::Ok();
      }
      // A connected socket learns of the peer's "port unreachable" this way.
      if (errno == ECONNREFUSED) {
        reception->kind = Reception::Kind::kRefused;
        return Status::Ok();
      }
      // EINTR joins EAGAIN here and falls through to recompute the time left and poll again.
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        return ErrnoStatus("Cannot receive a UDP datagram", errno);
      }
      auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // Past the deadline with nothing read, the result is ok and the reception stays empty.
      if (left.count() <= 0) return Status::Ok();
      pollfd waiting = {.fd = fd_, .events = POLLIN, .revents = 0};
      // When poll wakes, the loop reads again; an EINTR from poll only ends this wait early.
      if (poll(&waiting, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
        return ErrnoStatus("Cannot wait for a UDP datagram", errno);
      }
    }
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<UdpSocket> UdpSocket::Open(const std::string& host, std::uint16_t port,
                                           Status* status) {
  addrinfo hints = {};
  // AF_INET limits the lookup to IPv4 addresses, matching the AF_INET socket made below.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); error != 0) {
    *status =
        Status::Error("Cannot find the IPv4 address of \"" + host + "\": " + gai_strerror(error));
    return nullptr;
  }
  std::unique_ptr<UdpSocket> result;
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *status = ErrnoStatus("Cannot make a UDP socket", errno);
  } else if (connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
    *status = ErrnoStatus("Cannot address " + host + " port " + service, errno);
    // No PosixUdpSocket owns the descriptor yet, so it is closed here.
    close(fd);
  } else {
    *status = Status::Ok();
    result = std::make_unique<PosixUdpSocket>(fd);
  }
  // The lookup result is freed on every path once getaddrinfo has succeeded.
  freeaddrinfo(found);
  return result;
}

}  // namespace platform
