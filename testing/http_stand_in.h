// A stand-in for a local HTTP service (the Agones SDK sidecar): it listens on a
// free port of 127.0.0.1 in a thread of its own, records every request, and
// answers each with the next of its scripted answers (the last one for every
// later request).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "testing/tcp_listener.h"

namespace testing_support {

// A request as the stand-in read it.
struct HttpRequest {
  std::string method;
  std::string path;
  std::string content_type;
  std::string body;
};

// How the stand-in answers one request.
struct HttpAnswer {
  enum class Kind {
    kHttp,    // status and body, then the connection is closed
    kSilent,  // takes the request and never answers (until the next client)
    kRaw,     // the body's bytes as they are, then the connection is closed
  };
  Kind kind = Kind::kHttp;
  int status = 200;
  std::string body = "{}";
};

class HttpStandIn {
 public:
  using Request = HttpRequest;
  using Answer = HttpAnswer;

  explicit HttpStandIn(std::vector<Answer> answers = {Answer{}});
  ~HttpStandIn();
  HttpStandIn(const HttpStandIn&) = delete;
  HttpStandIn& operator=(const HttpStandIn&) = delete;

  // 0 when no port could be had.
  std::uint16_t port() const { return listener_.port(); }

  // The requests so far, in order, each once it was read whole.
  std::vector<Request> requests() const;

 private:
  void Serve();
  // The request the client sends, read whole; false when it did not come whole.
  static bool ReadRequest(TcpPeer& client, Request* request);

  LoopbackTcpListener listener_;
  std::vector<Answer> answers_;
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace testing_support
