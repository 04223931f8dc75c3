/*
 * Speaks to the Agones SDK sidecar with one hand-built HTTP/1.1 request per call over a loopback
 * TCP connection and turns the answer into a Status. Call builds the request and sends it, then
 * reads until the answer is complete, the peer closes, the read cap is reached or an error occurs,
 * all under one deadline; Judge then reads the status line. AgonesReporter sits above AgonesSdk.
 * It decides from each look which calls to make and keeps, per call kind, whether that call last
 * failed, so a warning is written only when this changes.
 */
#include "launcher/core/agones.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/tcp_connection.h"

namespace hostdeck {
namespace {

// More of an answer than this is not read: the status line decides, the rest
// only fills a message.
constexpr std::size_t kAnswerLimit = 16 * 1024;

// By AgonesReporter's calls, in their order.
constexpr std::string_view kCallNames[] = {"POST /ready", "PUT /metadata/label", "POST /health",
                                           "POST /shutdown"};

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + '"';
}

// Compares bytes through tolower, since HTTP header names ignore case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// The length that the header block announces for the body, if any.
std::optional<std::size_t> ContentLength(std::string_view headers) {
  constexpr std::string_view kName = "content-length:";
  // Walks the block line by line. Each line ends at CRLF or at the block's end, and start skips
  // the two CRLF bytes. The first Content-Length line whose value starts with digits is taken; one
  // whose value does not is passed over.
  for (std::size_t start = 0; start < headers.size();) {
    std::size_t end = std::min(headers.find("\r\n", start), headers.size());
    std::string_view line = headers.substr(start, end - start);
    if (StartsWithIgnoringCase(line, kName)) {
      // Only spaces are skipped before the digits.
      line.remove_prefix(kName.size());
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      std::size_t length = 0;
      auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), length);
      if (error == std::errc()) return length;
    }
    start = end + 2;
  }
  return std::nullopt;
}

// Whether `answer` holds a whole HTTP answer: its headers and the body they announce.
bool Complete(std::string_view answer) {
  std::size_t headers_end = answer.find("\r\n\r\n");
  if (headers_end == std::string_view::npos) return false;
  // headers_end + 2 keeps the last header line's CRLF in the block. An answer without
  // Content-Length never counts as complete, so Call then reads until the sidecar closes or the
  // limit is reached.
  std::optional<std::size_t> length = ContentLength(answer.substr(0, headers_end + 2));
  // The body starts after the blank line: headers ending at 40 put the body at 44, so a
  // Content-Length of 10 needs an answer of at least 54 bytes.
  return length && answer.size() - (headers_end + 4) >= *length;
}

// Ok for a 2xx answer; otherwise what the sidecar said.
platform::Status Judge(std::string_view answer) {
  std::size_t line_end = answer.find("\r\n");
  std::string_view status_line = answer.substr(0, line_end);
  int code = 0;
  // Reads the three digits after "HTTP/1.x ", so "HTTP/1.1 503 Service Unavailable" gives 503. A
  // short line or one that is not HTTP leaves code at 0.
  if (status_line.starts_with("HTTP/1.") && status_line.size() >= 12 && status_line[8] == ' ') {
    std::from_chars(status_line.data() + 9, status_line.data() + 12, code);
  }
  // Anything outside 100 to 599, an empty answer included, is reported with at most the first 80
  // characters of its first line.
  if (code < 100 || code > 599) {
    return platform::Status::Error("it answered with something that is not HTTP: \"" +
                                   std::string(status_line.substr(0, 80)) + "\"");
  }
  if (code >= 200 && code <= 299) return platform::Status::Ok();
  // said starts with the code and the rest of the status line, such as "500 Failed", and gets at
  // most the first 200 characters of the body's first line.
  std::string said(status_line.substr(9));
  if (std::size_t body = answer.find("\r\n\r\n"); body != std::string_view::npos) {
    std::string_view text = answer.substr(body + 4);
    text = text.substr(0, std::min({text.find('\n'), text.find('\r'), std::size_t{200}}));
    if (!text.empty()) said += ": " + std::string(text);
  }
  return platform::Status::Error("it answered " + said);
}

}  // namespace

platform::Status AgonesPortFromEnvironment(const char* value, std::uint16_t* port) {
  // Unset and empty are both taken as the default port.
  std::string_view text = value != nullptr ? value : "";
  if (text.empty()) {
    *port = kAgonesDefaultPort;
    return platform::Status::Ok();
  }
  unsigned number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole value must be digits. "9358 " and "0x24" fail the end check, "-1" and "x" fail to
  // parse, and values too big for unsigned fail with a range error.
  if (error != std::errc() || end != text.data() + text.size() || number < 1 || number > 65535) {
    return platform::Status::Error(std::string(kAgonesPortVariable) + " is \"" + std::string(text) +
                                   "\", not a port (1 to 65535).");
  }
  *port = static_cast<std::uint16_t>(number);
  return platform::Status::Ok();
}

AgonesSdk::AgonesSdk(std::uint16_t port, std::chrono::milliseconds timeout)
    : port_(port), timeout_(timeout) {}

platform::Status AgonesSdk::Ready() { return Call("POST", "/ready", "{}"); }

platform::Status AgonesSdk::Health() { return Call("POST", "/health", "{}"); }

platform::Status AgonesSdk::SetLabel(std::string_view key, std::string_view value) {
  return Call("PUT", "/metadata/label",
              "{\"key\":" + JsonString(key) + ",\"value\":" + JsonString(value) + "}");
}

platform::Status AgonesSdk::Shutdown() { return Call("POST", "/shutdown", "{}"); }

platform::Status AgonesSdk::Call(std::string_view method, std::string_view path,
                                 std::string_view body) {
  // Connection: close makes the sidecar close after answering, and the read loop takes that close
  // as an end of the answer.
  std::string request = std::string(method) + ' ' + std::string(path) + " HTTP/1.1\r\n";
  request += "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
  request += "Content-Type: application/json\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  request += "Connection: close\r\n\r\n";
  request += body;
  // One deadline covers connecting, sending and every receive, so the timeout bounds the whole
  // call.
  auto deadline = std::chrono::steady_clock::now() + timeout_;
  platform::Status status;
  std::unique_ptr<platform::TcpConnection> connection =
      platform::TcpConnection::ConnectToLoopback(port_, deadline, &status);
  std::string answer;
  if (connection != nullptr) status = connection->Send(request, deadline);
  bool closed = false;
  // Reading stops at the first error, the peer's close, a complete answer or kAnswerLimit bytes;
  // Judge then works on whatever arrived.
  while (status.ok() && !closed && !Complete(answer) && answer.size() < kAnswerLimit) {
    status = connection->Receive(deadline, &answer, &closed);
  }
  if (status.ok()) status = Judge(answer);
  if (status.ok()) return status;
  // Each failure, from connecting through judging, is prefixed with the port and the request, so
  // the message alone names the call.
  return platform::Status::Error("The Agones SDK sidecar (127.0.0.1 port " + std::to_string(port_) +
                                 ") did not take " + std::string(method) + ' ' + std::string(path) +
                                 ": " + status.message());
}

// A hung server gets no call at all, not even Health. Ready is sent only once the server answered
// with a player count, and it is sent again at later looks until it works.
void AgonesReporter::Looked(std::optional<int> players, bool hung) {
  if (hung) return;
  if (players && !ready_) ready_ = Report(kReady, sdk_.Ready());
  // The label is sent only after Ready took, and labelled_players_ changes only when the sidecar
  // took the label, so a failed label is tried again at the next look even if the count is
  // unchanged.
  if (players && ready_ && players != labelled_players_ &&
      Report(kLabel, sdk_.SetLabel("players", std::to_string(*players)))) {
    labelled_players_ = players;
  }
  // Health goes at every look that is not hung, whether or not the server answered.
  Report(kHealth, sdk_.Health());
}

void AgonesReporter::Ended() { Report(kShutdown, sdk_.Shutdown()); }

// failing_ keeps, per call kind, whether its last attempt failed. A warning is written only at the
// first failure in a row, and a note only at the first success after one. The return value tells
// the caller whether this attempt worked.
bool AgonesReporter::Report(Call call, const platform::Status& status) {
  if (!status.ok() && !failing_[call]) {
    err_ << "warning: " << status.message() << '\n';
  } else if (status.ok() && failing_[call]) {
    err_ << "note: the Agones SDK sidecar takes " << kCallNames[call] << " again\n";
  }
  failing_[call] = !status.ok();
  return status.ok();
}

}  // namespace hostdeck
