// The stand-in server read by a query client written elsewhere, gamedig (as
// server browsers and panels read game servers), and by hostdeck-cli: the two
// must read the same. This keeps the stand-in, and so every query test, true to
// the protocol as the ecosystem reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/command_line.h"
#include "testing/query_stand_in.h"
#include "testing/run_program.h"

namespace hostdeck {
namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = std::min(folders.find(':', start), folders.size());
    if (end > start && fs::exists(fs::path(folders.substr(start, end - start)) / program)) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// Prints what each read as one line of the same form: title, map, most
// players, and each player's name, frags, ping and team as text. gamedig
// turns numbers into numbers and keeps a player's other keys in "raw".
constexpr const char* kSameForm = R"(
const [ours, theirs] = process.argv.slice(1).map(text => JSON.parse(text));
const text = value => value === undefined ? '(none)' : String(value);
console.log(JSON.stringify([ours.hostname, ours.mapname, ours.maxplayers,
    ours.players.map(p => [p.name, p.frags, p.ping, p.team])]));
console.log(JSON.stringify([theirs.name, theirs.map, text(theirs.maxplayers),
    theirs.players.map(p => [p.name, text(p.raw.frags), text(p.raw.ping), text(p.raw.team)])]));
)";

TEST(GamedigCrossCheckTest, GamedigAndHostdeckCliReadTheStandInAlike) {
  if (!OnPath("node") || !fs::exists(HOSTDECK_GAMEDIG_PROGRAM)) {
    GTEST_SKIP() << "node or gamedig is missing (" << HOSTDECK_GAMEDIG_PROGRAM
                 << "): scripts/check installs Debian's nodejs and npm, then gamedig "
                    "from testing/gamedig into build/gamedig";
  }
  // Several packets; blanks, quotation marks, a backslash-free name with a
  // byte beyond ASCII (read as ISO 8859-1 by both), a negative score.
  testing_support::QueryStandIn server(
      "title=Cross%20%22Check%22 map=DM_Spads maptitle=SPADS player=Zo%EB%20%22Z%22,12,40,0 "
      "player=Bob,-1,999,1 player=Eve,0,5,0 query=0");
  ASSERT_NE(server.port(), 0) << server.error();
  std::string port = std::to_string(server.port());

  testing_support::ProgramRun ours = testing_support::RunProgram(
      HOSTDECK_CLI_PROGRAM, platform::JoinArguments({"query", "--json", "--port", port}));
  ASSERT_EQ(ours.exit_code, 0) << ours.error;
  testing_support::ProgramRun theirs = testing_support::RunProgram(
      HOSTDECK_GAMEDIG_PROGRAM, platform::JoinArguments({"--type", "protocol-gamespy1",
                                                         "--givenPortOnly", "127.0.0.1:" + port}));
  ASSERT_EQ(theirs.exit_code, 0) << theirs.error;
  ASSERT_EQ(theirs.output.find("\"error\""), std::string::npos) << theirs.output;

  testing_support::ProgramRun compared = testing_support::RunProgram(
      "/usr/bin/env",
      platform::JoinArguments({"node", "-e", kSameForm, ours.output, theirs.output}));
  ASSERT_EQ(compared.exit_code, 0) << compared.error;
  size_t line_end = compared.output.find('\n');
  ASSERT_NE(line_end, std::string::npos) << compared.output;
  std::string our_reading = compared.output.substr(0, line_end + 1);
  EXPECT_EQ(our_reading, R"(["Cross \"Check\"","DM_Spads","16",[["Zoë \"Z\"","12","40","0"],)"
                         R"(["Bob","-1","999","1"],["Eve","0","5","0"]]])"
                         "\n");
  EXPECT_EQ(compared.output, our_reading + our_reading) << "hostdeck-cli, then gamedig";
}

}  // namespace
}  // namespace hostdeck
