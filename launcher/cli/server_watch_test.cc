// Watched runs with the built program and the stand-in answering queries as
// the game's server does: the ready line, hangs stopped and restarted within
// the cap, the operator's event hooks and systemd's notifications through a
// real datagram socket.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "launcher/test_support/cli_program.h"
#include "launcher/test_support/sample_game.h"
#include "platform/detached_process.h"
#include "testing/environment_variable.h"
#include "testing/http_stand_in.h"
#include "testing/run_program.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"
#include "testing/udp_socket.h"

namespace hostdeck {
namespace {

using testing_support::ProgramRun;
using testing_support::ReadText;

// Output and hook files may end lines with "\r\n"; dropping every '\r' lets checks match on '\n'
// alone, e.g. "ready\r\n" becomes "ready\n".
std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

class ServerWatchTest : public ::testing::Test {
 protected:
  // Each test gets the sample game's server set up anew by SetUpServerOf before it writes its
  // plan.
  void SetUp() override { SetUpServerOf(game_); }
  // Runs even after a failed assertion, so a server a test left running is stopped, with a grace
  // of 0 so nothing waits.
  void TearDown() override { Cli({"stop", "--grace", "0"}); }

  // Written before each run starts; the plan sits beside the sample game's server under its name
  // plus ".plan".
  void Plan(const std::string& plan) const {
    testing_support::WriteFile(game_.server().string() + ".plan", plan);
  }
  // The hook: appends each event and its exit status to events.txt, and on
  // "ready" makes ready.flag.
  std::string Hook() const {
#ifdef _WIN32
    // "echo.>" writes an empty line, which is enough to create the flag file.
    return "echo %HOSTDECK_EVENT% %HOSTDECK_EXIT_STATUS%>>\"" + File("events.txt") +
           "\" & if %HOSTDECK_EVENT%==ready echo.>\"" + File("ready.flag") + "\"";
#else
    // The paths are single-quoted so the shell keeps each one whole; an event with no exit status
    // still echoes the blank after it, e.g. "started ".
    return "echo \"$HOSTDECK_EVENT $HOSTDECK_EXIT_STATUS\" >> '" + File("events.txt") +
           "'; if [ \"$HOSTDECK_EVENT\" = ready ]; then touch '" + File("ready.flag") + "'; fi";
#endif
  }
  // Every file a hook or test writes lives in files_, apart from the plan and the server's own
  // record of its starts.
  std::string File(const std::string& name) const { return (files_.path() / name).string(); }
  // The events the hook saw, a line each, blanks at the ends gone.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    std::string text = WithoutCarriageReturns(ReadText(File("events.txt")));
    // A last line without '\n' is still kept, and text ending in '\n' adds no empty entry, e.g.
    // "started \nready \n" gives {"started", "ready"} once trailing blanks are stripped.
    for (size_t start = 0; start < text.size();) {
      // For the last line find returns npos, which min clamps to the text's size.
      size_t end = std::min(text.find('\n', start), text.size());
      std::string line = text.substr(start, end - start);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      events.push_back(line);
      start = end + 1;
    }
    return events;
  }
  // A foreground run with the hook, or with `hook` in its place.
  std::unique_ptr<platform::DetachedProcess> StartInForeground(std::vector<std::string> options,
                                                               std::string hook = {}) {
    // Every run is watched in the foreground with a one-second query interval and the account
    // fields a launch demands.
    std::vector<std::string> args = {"launch",
                                     "txtAccountName=op",
                                     "txtAccountPassword=pw",
                                     "--foreground",
                                     "--watch",
                                     "--query-interval",
                                     "1",
                                     "--on-event",
                                     hook.empty() ? Hook() : hook};
    // A test's own options come after the fixed ones.
    args.insert(args.end(), options.begin(), options.end());
    platform::Status status;
    std::unique_ptr<platform::DetachedProcess> run = platform::DetachedProcess::Start(
        HOSTDECK_CLI_PROGRAM, platform::JoinArguments(args), &status);
    // On failure the run is null and `status` says why; callers then stop by ASSERT on the
    // pointer.
    EXPECT_NE(run, nullptr) << status.message();
    if (run != nullptr) {
      EXPECT_TRUE(run->Tell("").ok());
    }
    return run;
  }
  static std::string OutputOf(platform::DetachedProcess& run) {
    std::string output;
    // Waits up to 60 seconds, taking at most 1 << 20 = 1048576 of output; callers read it after
    // the run was stopped or gave up.
    EXPECT_TRUE(run.ReadAnswer(std::chrono::seconds(60), 1 << 20, &output).ok());
    return WithoutCarriageReturns(output);
  }

  testing_support::SettingsSandbox sandbox_{"LaunchdeckByKestrin"};
  SampleGame game_;
  // Holds events.txt, ready.flag and, for the systemd test, the socket and go.flag.
  testing_support::TempDir files_;
};

TEST_F(ServerWatchTest, AWatchedRunSaysReadyAndTellsTheHookEveryEventInOrder) {
  // The plan's one player is what makes both the status line and the ready line read 1/16.
  Plan("title=Watched map=DM_Amos player=Ann,3,40,0 query catch wait exit=0\n");
  std::unique_ptr<platform::DetachedProcess> run = StartInForeground({});
  ASSERT_NE(run, nullptr);
  // ready.flag exists only once the hook ran for "ready", so status is asked after the run saw the
  // server answer.
  ASSERT_TRUE(testing_support::WaitForFile(File("ready.flag")));
  ProgramRun status = Cli({"status"});
  EXPECT_EQ(status.exit_code, 0) << status.error;
  EXPECT_NE(status.output.find("\nanswering at query port "), std::string::npos) << status.output;
  EXPECT_NE(status.output.find(": 1/16 players on DM_Amos (FBI)\n"), std::string::npos)
      << status.output;
  // The foreground run ends with its server, so its output is read only after this stop.
  ProgramRun stopped = Cli({"stop"});
  EXPECT_EQ(stopped.exit_code, 0) << stopped.error;
  std::string output = OutputOf(*run);
  EXPECT_NE(output.find("\nready: 1/16 players on DM_Amos (FBI)\n"), std::string::npos) << output;
  // "started" and "ready" carry no exit status; "stopped 0" carries the 0 the plan makes the
  // server exit with.
  EXPECT_EQ(Events(), (std::vector<std::string>{"started", "ready", "stopped 0"}));
}

// A server that stops answering is stopped as "stop" would and counts as a
// failure: started again after the usual pause, given up at the cap.
TEST_F(ServerWatchTest, AHungServerIsStoppedAndStartedAgainWithinTheCap) {
  Plan("query sleep=1500 answers=none sleep=60000\n");
  // With --max-failures 2 the first hang leads to a restart and the second to giving up, so the
  // run ends without a stop.
  std::unique_ptr<platform::DetachedProcess> run = StartInForeground(
      {"--hang-after", "2", "--grace", "1", "--restart", "on-failure", "--max-failures", "2"});
  ASSERT_NE(run, nullptr);
  std::string output = OutputOf(*run);
  // Three lines: the command line and a ready line for each of the two starts.
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 3) << "a command line, two readies";
  // The server's own record of two starts confirms the restart really happened.
  EXPECT_EQ(ReadText(game_.server().string() + ".starts"), "started\nstarted\n");
  std::vector<std::string> events = Events();
  ASSERT_FALSE(events.empty());
  std::string last = events.back();
  EXPECT_TRUE(last.starts_with("gave-up ")) << last;
  // "gave-up " is 8 characters, so substr(8) keeps only the status, e.g. "gave-up X" gives "X";
  // both failures must then carry that same status.
  std::string status = last.substr(8);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "ready", "hung", "failed " + status,
                                              "restarting", "started", "ready", "hung",
                                              "failed " + status, "gave-up " + status}));
  // Once the run has given up, status exits with 3.
  EXPECT_EQ(Cli({"status"}).exit_code, 3);
}

// Agones' side: a stand-in of its SDK sidecar records what the run tells it.
TEST_F(ServerWatchTest, AgonesIsToldReadyHealthAndPlayersUntilTheHangThenShutdown) {
  testing_support::HttpStandIn sidecar;
  // The sidecar could not listen if its port is 0, and nothing below can run without it.
  ASSERT_NE(sidecar.port(), 0);
  Plan("player=Ann,3,40,0 query sleep=4000 answers=none sleep=60000\n");
  std::string port = std::to_string(sidecar.port());
  std::unique_ptr<platform::DetachedProcess> run;
  {
    // Set only inside this block, long enough for the started run to inherit it.
    testing_support::EnvironmentVariable sdk("AGONES_SDK_HTTP_PORT", port);
    run = StartInForeground({"--agones", "--hang-after", "2", "--grace", "1"});
  }
  ASSERT_NE(run, nullptr);
  // Only waits for the run to end; its text is not checked here.
  OutputOf(*run);
  std::vector<std::string> calls;
  for (const testing_support::HttpRequest& request : sidecar.requests()) {
    std::string call = request.method + " " + request.path;
    // Consecutive repeats collapse into one, e.g. health posts sent at each query interval count
    // once, so the order of kinds is compared, not how many came.
    if (calls.empty() || calls.back() != call) calls.push_back(call);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"POST /ready", "PUT /metadata/label", "POST /health",
                                             "POST /shutdown"}));
  // Only the event's name is checked, not the exit status after it.
  EXPECT_EQ(Events().back().substr(0, 7), "exited ");
  bool labelled = false;
  for (const testing_support::HttpRequest& request : sidecar.requests()) {
    // The players label must have been set to "1" at least once, matching the plan's one player.
    labelled = labelled || request.body == "{\"key\":\"players\",\"value\":\"1\"}";
  }
  EXPECT_TRUE(labelled);
}

#ifndef _WIN32
// systemd's side: a datagram socket of the test's, named by NOTIFY_SOCKET as
// systemd names its own. A hook that takes its time holds nothing up.
TEST_F(ServerWatchTest, SystemdIsToldReadyStatusWatchdogAndStoppingWhileASlowHookWaits) {
  std::string socket_path = File("notify.socket");
  // SOCK_CLOEXEC keeps this socket out of the processes the test starts.
  int receiver = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(receiver, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // Leaves room for the terminating zero; address was zeroed, so the copy stays terminated.
  ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
  std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
  ASSERT_EQ(bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  timeval wait = {.tv_sec = 30, .tv_usec = 0};
  // With a 30-second receive timeout, a missing notification makes receive return "" instead of
  // blocking the test.
  setsockopt(receiver, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
  auto receive = [&] {
    char buffer[4096];
    ssize_t length = recv(receiver, buffer, sizeof(buffer), 0);
    // A timeout, an error or an empty datagram all give "".
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
  };

  Plan("map=DM_Amos query catch wait exit=0\n");
  // The hook of "started" waits for the test, which waits for READY=1.
  std::string go = File("go.flag");
  std::unique_ptr<platform::DetachedProcess> run;
  {
    testing_support::EnvironmentVariable notify("NOTIFY_SOCKET", socket_path);
    // WATCHDOG_USEC is in microseconds: 30000000 is 30 seconds.
    testing_support::EnvironmentVariable watchdog("WATCHDOG_USEC", "30000000");
    // The hook holds on "started" until go.flag exists, then runs the usual hook, so "ready"
    // reaches events.txt only once the test lets it.
    run = StartInForeground({}, "if [ \"$HOSTDECK_EVENT\" = started ]; then while [ ! -f '" + go +
                                    "' ]; do sleep 0.1; done; fi; " + Hook());
  }
  ASSERT_NE(run, nullptr);
  // Both notifications arrive while the started hook still waits, showing they are not held up by
  // the hook.
  EXPECT_EQ(receive(), "READY=1\nSTATUS=0/16 players on DM_Amos (FBI)");
  EXPECT_EQ(receive(), "STATUS=0/16 players on DM_Amos (FBI)\nWATCHDOG=1");
  testing_support::WriteFile(go, "");
  ASSERT_TRUE(testing_support::WaitForFile(File("ready.flag")));
  ProgramRun stopped = Cli({"stop"});
  EXPECT_EQ(stopped.exit_code, 0) << stopped.error;
  OutputOf(*run);
  std::string last;
  // Status and watchdog messages may come in between; reading stops at STOPPING=1 or when the
  // timeout yields "".
  for (std::string message = receive(); !message.empty(); message = receive()) {
    last = message;
    if (last == "STOPPING=1") break;
  }
  EXPECT_EQ(last, "STOPPING=1");
  close(receiver);
  EXPECT_EQ(Events(), (std::vector<std::string>{"started", "ready", "stopped 0"}));
}
#endif

#ifndef _WIN32
// The example hook we ship posts the event as JSON, whatever its detail holds.
TEST(WebhookHookTest, PostsTheEventAsJsonToTheWebhook) {
  // Skipped, not failed, where curl is missing.
  if (std::system("command -v curl >/dev/null 2>&1") != 0) GTEST_SKIP() << "curl is not installed";
  testing_support::HttpStandIn webhook(
      {testing_support::HttpAnswer{.kind = {}, .status = 204, .body = ""}});
  ASSERT_NE(webhook.port(), 0);
  ProgramRun posted, skipped;
  {
    testing_support::EnvironmentVariable event("HOSTDECK_EVENT", "hung");
    testing_support::EnvironmentVariable instance("HOSTDECK_INSTANCE", "ctf");
    // A quotation mark, a backslash and a tab; the expected body shows the first two escaped and
    // the tab dropped.
    testing_support::EnvironmentVariable detail("HOSTDECK_DETAIL", "said \"no\" \\ then\tnothing");
    testing_support::EnvironmentVariable exit_status("HOSTDECK_EXIT_STATUS", "143");
    posted = testing_support::RunProgram(
        "/bin/sh", platform::JoinArguments({HOSTDECK_WEBHOOK_SCRIPT,
                                            "http://127.0.0.1:" + std::to_string(webhook.port()) +
                                                "/api/webhooks/1/x"}));
    // Declared after the first run, this overrides HOSTDECK_EVENT for the second run only; its URL
    // is not the webhook's port, so the single recorded request shows that run posted nothing.
    testing_support::EnvironmentVariable started("HOSTDECK_EVENT", "started");
    skipped = testing_support::RunProgram(
        "/bin/sh", platform::JoinArguments({HOSTDECK_WEBHOOK_SCRIPT, "http://127.0.0.1:1/"}));
  }
  EXPECT_EQ(posted.exit_code, 0) << posted.error;
  EXPECT_EQ(skipped.exit_code, 0) << "an event not worth a message is not sent";
  std::vector<testing_support::HttpRequest> requests = webhook.requests();
  // Exactly one request: the "hung" event's.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/api/webhooks/1/x");
  EXPECT_EQ(requests[0].content_type, "application/json");
  EXPECT_EQ(requests[0].body,
            "{\"content\": \"ZARN (ctf): hung - said \\\"no\\\" \\\\ thennothing (exit status "
            "143)\"}");
}
#endif

}  // namespace
}  // namespace hostdeck
