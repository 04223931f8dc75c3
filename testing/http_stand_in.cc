/*
 * Runs the serving thread of HttpStandIn: the constructor starts Serve, which polls the listener
 * every 20 ms, reads one request per client, records it under the mutex and answers with the
 * scripted answer for its turn. stopping_ is checked between accepts, so the destructor's join
 * waits for the accept or request read under way. requests() copies the record under the same
 * mutex.
 */
#include "testing/http_stand_in.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace testing_support {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);
// A client has this long to send its request whole.
constexpr auto kRequestTime = std::chrono::seconds(5);

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The value of the header `name` (in lower case) in the header block, or empty.
std::string Header(const std::string& headers, const std::string& name) {
  // Lower-casing keeps the length, so offsets found in the copy cut the value from the original
  // text.
  std::string lower = Lower(headers);
  std::size_t at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  // Adding 3 skips the \r\n and the colon: for content-length found at 10 the value search starts
  // at 27.
  std::size_t start = headers.find_first_not_of(' ', at + name.size() + 3);
  return headers.substr(start, headers.find("\r\n", start) - start);
}

}  // namespace

HttpStandIn::HttpStandIn(std::vector<Answer> answers) : answers_(std::move(answers)) {
  thread_ = std::thread([this] { Serve(); });
}

HttpStandIn::~HttpStandIn() {
  stopping_ = true;
  thread_.join();
}

std::vector<HttpStandIn::Request> HttpStandIn::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool HttpStandIn::ReadRequest(TcpPeer& client, Request* request) {
  std::string received;
  auto deadline = std::chrono::steady_clock::now() + kRequestTime;
  std::size_t headers_end = std::string::npos;
  while ((headers_end = received.find("\r\n\r\n")) == std::string::npos) {
    if (!client.Receive(kPoll, &received) || std::chrono::steady_clock::now() > deadline) {
      return false;
    }
  }
  // Keeps the last header line's \r\n so Header finds an end to every value.
  std::string headers = received.substr(0, headers_end + 2);
  // A missing or unreadable length gives 0, a request without a body.
  std::size_t length = std::strtoul(Header(headers, "content-length").c_str(), nullptr, 10);
  // The 4 counts the blank line's \r\n\r\n before the body.
  while (received.size() < headers_end + 4 + length) {
    if (!client.Receive(kPoll, &received) || std::chrono::steady_clock::now() > deadline) {
      return false;
    }
  }
  std::size_t method_end = headers.find(' ');
  std::size_t path_end = headers.find(' ', method_end + 1);
  request->method = headers.substr(0, method_end);
  request->path = headers.substr(method_end + 1, path_end - method_end - 1);
  request->content_type = Header(headers, "content-type");
  request->body = received.substr(headers_end + 4, length);
  return true;
}

void HttpStandIn::Serve() {
  std::unique_ptr<TcpPeer> silent;  // held open without an answer
  std::size_t served = 0;
  while (!stopping_) {
    std::unique_ptr<TcpPeer> client = listener_.Accept(kPoll);
    if (client == nullptr) continue;
    Request request;
    if (!ReadRequest(*client, &request)) continue;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    // Answers go in turn and the last repeats: with two answers, the third and later requests get
    // the second.
    const Answer& answer = answers_[std::min(served++, answers_.size() - 1)];
    switch (answer.kind) {
      case Answer::Kind::kHttp:
        client->Send("HTTP/1.1 " + std::to_string(answer.status) +
                     (answer.status < 300 ? " OK" : " Failed") +
                     "\r\nContent-Type: application/json\r\nContent-Length: " +
                     std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" +
                     answer.body);
        break;
      case Answer::Kind::kSilent:
        // Assigning here drops the client held before, if any.
        silent = std::move(client);
        break;
      case Answer::Kind::kRaw:
        client->Send(answer.body);
        break;
    }
  }
}

}  // namespace testing_support
