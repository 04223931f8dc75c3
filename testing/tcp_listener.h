// A TCP port of 127.0.0.1 that the test listens on, for stand-ins of local
// services, and the connections of the clients that come to it. Every wait is
// bounded by the timeout given.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace testing_support {

class TcpPeer {
 public:
  virtual ~TcpPeer() = default;
  // Appends what came within `timeout`, perhaps nothing; false once the client
  // has closed its side or the connection failed.
  virtual bool Receive(std::chrono::milliseconds timeout, std::string* received) = 0;
  virtual bool Send(std::string_view bytes) = 0;
};

class LoopbackTcpListener {
 public:
  // Listens on a free port (the system picks it).
  LoopbackTcpListener();
  ~LoopbackTcpListener();
  LoopbackTcpListener(const LoopbackTcpListener&) = delete;
  LoopbackTcpListener& operator=(const LoopbackTcpListener&) = delete;

  // 0 when no port could be had.
  std::uint16_t port() const { return port_; }

  // The next client, when one came within `timeout`; otherwise null.
  std::unique_ptr<TcpPeer> Accept(std::chrono::milliseconds timeout);

 private:
  struct Socket;  // the system's socket, closed with the listener
  std::unique_ptr<Socket> socket_;
  std::uint16_t port_ = 0;
};

}  // namespace testing_support
