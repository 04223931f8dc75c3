/*
 * Tests AgonesPortFromEnvironment on good and bad values, then AgonesSdk and AgonesReporter
 * against an HttpStandIn sidecar on loopback. The sidecar records each request and gives the
 * answers it was built with. Calls flattens the recorded requests to one "METHOD PATH BODY" string
 * each, and Lines splits the reporter's error stream, so each test compares exact request
 * sequences and messages. The tests without a sidecar take a port by opening a LoopbackTcpListener
 * and closing it again.
 */
#include "launcher/core/agones.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "testing/http_stand_in.h"

namespace hostdeck {
namespace {

using testing_support::HttpStandIn;
using Answer = HttpStandIn::Answer;

// Bounds each call in these tests, including the case whose sidecar never answers.
constexpr auto kTimeout = std::chrono::milliseconds(500);

// What the stand-in sidecar was asked, one "METHOD PATH BODY" a request.
std::vector<std::string> Calls(const HttpStandIn& sidecar) {
  std::vector<std::string> calls;
  for (const HttpStandIn::Request& request : sidecar.requests()) {
    calls.push_back(request.method + ' ' + request.path + ' ' + request.body);
  }
  return calls;
}

std::vector<std::string> Lines(const std::ostringstream& stream) {
  std::vector<std::string> lines;
  std::istringstream in(stream.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AgonesTest, ThePortIsTheVariablesOrTheDefault) {
  // Unset and empty both give 9358, which is kAgonesDefaultPort, and the ends of the range, 1 and
  // 65535, are accepted.
  for (auto [value, port] : std::vector<std::pair<const char*, std::uint16_t>>{
           {nullptr, 9358}, {"", 9358}, {"9358", 9358}, {"1", 1}, {"65535", 65535}}) {
    std::uint16_t found = 0;
    EXPECT_TRUE(AgonesPortFromEnvironment(value, &found).ok()) << (value ? value : "unset");
    EXPECT_EQ(found, port) << (value ? value : "unset");
  }
  // Each bad value gives the same message with the value quoted as given. The values cover out of
  // range, not digits, a sign, inner or trailing space, hex, and a number too big for unsigned.
  for (const char* value : {"0", "65536", "x", "-1", "93 58", "9358 ", "0x24", "99999999999"}) {
    std::uint16_t found = 0;
    platform::Status status = AgonesPortFromEnvironment(value, &found);
    EXPECT_EQ(status.message(),
              "AGONES_SDK_HTTP_PORT is \"" + std::string(value) + "\", not a port (1 to 65535).");
  }
}

TEST(AgonesTest, EachCallIsOneJsonRequest) {
  HttpStandIn sidecar;
  ASSERT_NE(sidecar.port(), 0);
  AgonesSdk sdk(sidecar.port(), kTimeout);
  EXPECT_TRUE(sdk.Ready().ok());
  EXPECT_TRUE(sdk.Health().ok());
  EXPECT_TRUE(sdk.SetLabel("players", "12").ok());
  // Whatever a label holds stays one JSON string.
  EXPECT_TRUE(sdk.SetLabel("odd", "a\"b\\c\n").ok());
  EXPECT_TRUE(sdk.Shutdown().ok());
  EXPECT_EQ(Calls(sidecar),
            (std::vector<std::string>{
                "POST /ready {}",
                "POST /health {}",
                "PUT /metadata/label {\"key\":\"players\",\"value\":\"12\"}",
                "PUT /metadata/label {\"key\":\"odd\",\"value\":\"a\\\"b\\\\c\\u000a\"}",
                "POST /shutdown {}",
            }));
  // Every request is sent as application/json, even those whose body is {}.
  for (const HttpStandIn::Request& request : sidecar.requests()) {
    EXPECT_EQ(request.content_type, "application/json") << request.path;
  }
}

TEST(AgonesTest, AFailingSidecarIsAFailedStatus) {
  struct Case {
    Answer answer;
    std::string reason;  // PORT stands for the stand-in's port
  };
  // An error answer keeps the rest of its status line, such as "500 Failed", followed by the
  // body's first line; the text past the body's newline is cut, and an empty body adds nothing. An
  // answer that is not HTTP is quoted by its first line, so an empty answer shows as empty quotes.
  for (const Case& failing : std::vector<Case>{
           {{.status = 500, .body = "{\"code\":2,\"message\":\"no game server\"}\nmore"},
            "it answered 500 Failed: {\"code\":2,\"message\":\"no game server\"}"},
           {{.status = 404, .body = ""}, "it answered 404 Failed"},
           {{.kind = Answer::Kind::kRaw, .body = "SSH-2.0-x\r\n"},
            "it answered with something that is not HTTP: \"SSH-2.0-x\""},
           {{.kind = Answer::Kind::kRaw, .body = ""},
            "it answered with something that is not HTTP: \"\""},
           // Accepts and never answers: the call still ends, at its timeout.
           {{.kind = Answer::Kind::kSilent}, "127.0.0.1 port PORT sent nothing in time"},
       }) {
    // A new sidecar for each case, built with the case's answer.
    HttpStandIn sidecar({failing.answer});
    std::string port = std::to_string(sidecar.port());
    std::string reason = failing.reason;
    if (std::size_t at = reason.find("PORT"); at != std::string::npos) reason.replace(at, 4, port);
    // A fresh AgonesSdk per case is enough, since it keeps nothing but its port and timeout.
    EXPECT_EQ(
        AgonesSdk(sidecar.port(), kTimeout).Ready().message(),
        "The Agones SDK sidecar (127.0.0.1 port " + port + ") did not take POST /ready: " + reason);
  }
}

TEST(AgonesTest, NoSidecarIsAFailedStatus) {
  std::uint16_t port = 0;
  {
    // The listener takes a free port and lets go of it at the end of this block, so nothing
    // listens there when Health connects.
    testing_support::LoopbackTcpListener closed_again;
    port = closed_again.port();
  }
  platform::Status status = AgonesSdk(port, kTimeout).Health();
  // Only the prefix is fixed, since the rest comes from the connection's error.
  EXPECT_TRUE(status.message().starts_with("The Agones SDK sidecar (127.0.0.1 port " +
                                           std::to_string(port) + ") did not take POST /health: "))
      << status.message();
}

TEST(AgonesTest, TheReporterTellsReadyAtTheFirstAnswerHealthUntilHungAndShutdownAtTheEnd) {
  HttpStandIn sidecar;
  AgonesSdk sdk(sidecar.port(), kTimeout);
  std::ostringstream err;
  AgonesReporter reporter(sdk, err);
  reporter.Looked(std::nullopt, false);  // starting: no answer yet
  reporter.Looked(0, false);
  reporter.Looked(0, false);
  reporter.Looked(3, false);
  reporter.Looked(std::nullopt, false);  // a short silence, not yet hung
  reporter.Looked(std::nullopt, true);
  reporter.Looked(3, true);
  reporter.Ended();
  // Health goes at each of the first five looks, even before any answer. Ready goes once, at the
  // first count, and the label is sent at 0 and again only when the count changes to 3. The two
  // hung looks send nothing.
  EXPECT_EQ(Calls(sidecar), (std::vector<std::string>{
                                "POST /health {}",
                                "POST /ready {}",
                                "PUT /metadata/label {\"key\":\"players\",\"value\":\"0\"}",
                                "POST /health {}",
                                "POST /health {}",
                                "PUT /metadata/label {\"key\":\"players\",\"value\":\"3\"}",
                                "POST /health {}",
                                "POST /health {}",
                                "POST /shutdown {}",
                            }));
  // Every call worked, so nothing was written.
  EXPECT_EQ(err.str(), "");
}

TEST(AgonesTest, TheReporterTriesReadyAgainAndSaysSoOnce) {
  // The sidecar refuses the first two requests, as one that is still starting.
  HttpStandIn sidecar(
      {{.status = 503, .body = "starting"}, {.status = 503, .body = "starting"}, Answer{}});
  AgonesSdk sdk(sidecar.port(), kTimeout);
  std::ostringstream err;
  AgonesReporter reporter(sdk, err);
  reporter.Looked(5, false);
  reporter.Looked(5, false);
  // The two 503 answers go to the first look's Ready and Health. At the second look Ready works,
  // so the label follows, and Health works too.
  EXPECT_EQ(Calls(sidecar), (std::vector<std::string>{
                                "POST /ready {}",
                                "POST /health {}",
                                "POST /ready {}",
                                "PUT /metadata/label {\"key\":\"players\",\"value\":\"5\"}",
                                "POST /health {}",
                            }));
  std::string port = std::to_string(sidecar.port());
  // Each call kind warns once as it starts failing and writes a note once when it works again; the
  // label never failed, so it writes nothing.
  EXPECT_EQ(Lines(err), (std::vector<std::string>{
                            "warning: The Agones SDK sidecar (127.0.0.1 port " + port +
                                ") did not take POST /ready: it answered 503 Failed: starting",
                            "warning: The Agones SDK sidecar (127.0.0.1 port " + port +
                                ") did not take POST /health: it answered 503 Failed: starting",
                            "note: the Agones SDK sidecar takes POST /ready again",
                            "note: the Agones SDK sidecar takes POST /health again",
                        }));
}

TEST(AgonesTest, WithoutASidecarEachCallIsReportedOnceAndTheRunGoesOn) {
  std::uint16_t port = 0;
  {
    testing_support::LoopbackTcpListener closed_again;
    port = closed_again.port();
  }
  AgonesSdk sdk(port, kTimeout);
  std::ostringstream err;
  AgonesReporter reporter(sdk, err);
  // With nothing listening, each look fails both Ready and Health, and the label is never sent
  // because Ready never took.
  for (int look = 0; look < 3; ++look) reporter.Looked(look, false);
  reporter.Ended();
  std::vector<std::string> lines = Lines(err);
  // Three lines for seven failed calls: one each for Ready, Health and Shutdown.
  ASSERT_EQ(lines.size(), 3u) << err.str();
  EXPECT_TRUE(lines[0].starts_with("warning: The Agones SDK sidecar (127.0.0.1 port " +
                                   std::to_string(port) + ") did not take POST /ready: "));
  EXPECT_TRUE(lines[1].find("did not take POST /health: ") != std::string::npos);
  EXPECT_TRUE(lines[2].find("did not take POST /shutdown: ") != std::string::npos);
}

}  // namespace
}  // namespace hostdeck
