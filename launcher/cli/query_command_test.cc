// "hostdeck-cli query" against the stand-in server answering on a real UDP port.
#include <gtest/gtest.h>

#include <sstream>

#include "launcher/cli/hostdeck_cli.h"
#include "launcher/test_support/sample_game.h"
#include "platform/own_folder.h"
#include "platform/udp_port.h"
#include "testing/query_stand_in.h"
#include "testing/settings_sandbox.h"
#include "testing/udp_socket.h"

namespace hostdeck {
namespace {

using testing_support::QueryStandIn;

// One in-process run of the command line: its exit code and everything it wrote to standard output
// and to standard error.
struct Result {
  int exit_code;
  std::string out;
  std::string err;
};

class QueryCommandTest : public ::testing::Test {
 protected:
  // Calls RunHostdeckCli directly with string streams, so each assertion sees exactly one
  // command's text; every call shares store_, so a setting one run writes, such as "set
  // txtPort=65530", is read by the next.
  Result Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    CliEnvironment environment{.store = *store_,
                               .own_folder = platform::OwnFolder(),
                               .owner_program = HOSTDECK_CLI_PROGRAM,
                               .settings_wait = kSettingsWait,
                               .clock = nullptr};
    int code = RunHostdeckCli(args, environment, out, err);
    return {code, out.str(), err.str()};
  }

  // Declared before store_, so the language constructs it first and destroys it last around the
  // store of the current user's settings.
  testing_support::SettingsSandbox sandbox_{"LaunchdeckByKestrin"};
  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
};

// Blanks, a quotation mark and a byte beyond ASCII (ISO 8859-1 "e" with diaeresis).
const std::string kServer =
    "title=Stand%20In map=DM_Amos maptitle=FBI player=Zo%EB%20%22Z%22,12,40,0 player=Bob,-1,999,1 ";

TEST_F(QueryCommandTest, PrintsTheAnswerForAPersonAndAsJson) {
  QueryStandIn server(kServer + "query=0");
  ASSERT_NE(server.port(), 0) << server.error();
  std::string port = std::to_string(server.port());

  Result text = Run({"query", "--port", port});
  EXPECT_EQ(text.exit_code, kCliOk) << text.err;
  EXPECT_EQ(text.err, "");
  EXPECT_EQ(text.out,
            "title:     Stand In\n"
            "map:       FBI (DM_Amos)\n"
            "game type: ZARNMPGameInfo\n"
            "players:   2/16\n"
            "  frags  ping  team  name\n"
            "     12    40     0  Zo\xeb \"Z\"\n"
            "     -1   999     1  Bob\n");

  Result json = Run({"query", "127.0.0.1", "--json", "--port=" + port});
  EXPECT_EQ(json.exit_code, kCliOk) << json.err;
  EXPECT_EQ(json.err, "");
  EXPECT_EQ(json.out,
            R"({"hostname":"Stand In","hostport":"7777","maptitle":"FBI","mapname":"DM_Amos",)"
            R"("gametype":"ZARNMPGameInfo","numplayers":"2","maxplayers":"16",)"
            R"("gamemode":"openplaying","password":"False","players":[)"
            R"({"name":"Zo\u00eb \"Z\"","frags":"12","ping":"40","team":"0"},)"
            R"({"name":"Bob","frags":"-1","ping":"999","team":"1"}]})"
            "\n");
}

// A stored port without a query port is no matter when the port is given.
TEST_F(QueryCommandTest, AsksAtAGivenPortAndHostByName) {
  QueryStandIn server(kServer + "query=0");
  ASSERT_NE(server.port(), 0) << server.error();
  // Worked case: 65530 + 10 = 65540 is beyond the largest port, 65535, so no query port follows
  // from the stored game port and the command is refused.
  ASSERT_EQ(Run({"set", "txtPort=65530"}).exit_code, kCliOk);
  Result refused = Run({"query"});
  EXPECT_EQ(refused.exit_code, kCliRefused);
  EXPECT_EQ(refused.err,
            "error: The game port \"65530\" gives no query port (the game port + 10); give one "
            "with --port.\n");
  // An explicit --port makes the stored game port irrelevant, and the host may be a name that
  // resolves locally.
  Result answered = Run({"query", "localhost", "--port", std::to_string(server.port())});
  EXPECT_EQ(answered.exit_code, kCliOk) << answered.err;
  EXPECT_TRUE(answered.out.starts_with("title:     Stand In\n")) << answered.out;
}

// A game port whose query port is free too (so far as one can know).
std::uint16_t FreeGamePort() {
  // Up to 20 tries: a UDP port from HeldUdpPort serves as the query port and is kept only if the
  // port 10 below it can be bound too; the check above 10 keeps that game port above 0, and 0
  // means every try failed.
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::uint16_t query_port = testing_support::HeldUdpPort().port();
    bool in_use = false;
    if (query_port > 10 && platform::TryBindUdpPort(query_port - 10, &in_use).ok()) {
      return static_cast<std::uint16_t>(query_port - 10);
    }
  }
  return 0;
}

// The server that "launch" started, at its game port + 10 as the game's server answers.
TEST_F(QueryCommandTest, AsksTheServerThatLaunchStarted) {
  SampleGame game;
  // The sample game becomes the stored game folder so "map" and "launch" find its server program,
  // and the plan file beside that program tells the server what to do.
  game.StoreAsGameFolder(*store_);
  ASSERT_EQ(Run({"map", "FBI"}).exit_code, kCliOk);
  testing_support::WriteFile(game.server().string() + ".plan",
                             "title=Launched query catch ready wait exit=0\n");
  std::uint16_t game_port = FreeGamePort();
  ASSERT_NE(game_port, 0);
  Result launched = Run({"launch", "txtAccountName=op", "txtAccountPassword=pw",
                         "txtPort=" + std::to_string(game_port)});
  ASSERT_EQ(launched.exit_code, kCliOk) << launched.err;
  ASSERT_TRUE(testing_support::WaitForFile(game.server().string() + ".ready"));
  // The launched server writes the port it answers on, which must be the game port plus 10.
  EXPECT_EQ(testing_support::ReadFile(game.server().string() + ".query-port"),
            std::to_string(game_port + 10));

  // No host and no port: the query port comes from the launched game port + 10.
  Result answered = Run({"query"});
  EXPECT_EQ(answered.exit_code, kCliOk) << answered.err;
  EXPECT_TRUE(answered.out.starts_with("title:     Launched\nmap:       FBI (DM_Amos)\n"))
      << answered.out;
  EXPECT_EQ(Run({"stop"}).exit_code, kCliOk);
}

TEST_F(QueryCommandTest, NoAnswerExitsWithItsOwnCodeAndJunkAsAFailure) {
  QueryStandIn silent(kServer + "answers=none query=0");
  QueryStandIn junk(kServer + "answers=junk query=0");
  ASSERT_NE(silent.port(), 0) << silent.error();
  ASSERT_NE(junk.port(), 0) << junk.error();

  // No answer within 2 s gives kCliNoAnswer and nothing on standard output even with --json; an
  // answer in the wrong form gives kCliRefused instead.
  Result none = Run({"query", "--json", "--port", std::to_string(silent.port())});
  EXPECT_EQ(none.exit_code, kCliNoAnswer);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err,
            "error: No answer from 127.0.0.1:" + std::to_string(silent.port()) + " within 2 s.\n");

  Result bad = Run({"query", "--port", std::to_string(junk.port())});
  EXPECT_EQ(bad.exit_code, kCliRefused);
  EXPECT_EQ(bad.out, "");
  EXPECT_TRUE(bad.err.starts_with("error: 127.0.0.1:" + std::to_string(junk.port()) +
                                  " answered, but not as a game server does: "))
      << bad.err;

  // The help text lists 6 as the exit code for this case.
  EXPECT_NE(Run({"--help"}).out.find("\n  6  query only: nothing answered"), std::string::npos);
}

TEST_F(QueryCommandTest, WrongUsageAsksNothing) {
  // Each is wrong usage with the usage line and no output: a second host, port 0, port 65536 (one
  // past the 16-bit range), --port without a value, and an unknown option.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"query", "one", "two"},
           {"query", "--port", "0"},
           {"query", "--port", "65536"},
           {"query", "--port"},
           {"query", "--verbose"},
       }) {
    Result result = Run(args);
    EXPECT_EQ(result.exit_code, kCliUsage) << args.back();
    EXPECT_NE(result.err.find("usage: hostdeck-cli query [--json] [--port N] [HOST]"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace hostdeck
