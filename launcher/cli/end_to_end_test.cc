// The built hostdeck-cli program, run as an operator runs it, against a clean
// settings store and a sample game whose server is the record_args stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#endif

#include "launcher/core/game_folder.h"
#include "launcher/core/message.h"
#include "launcher/core/stored_settings.h"
#include "launcher/test_support/cli_program.h"
#include "launcher/test_support/sample_game.h"
#include "platform/command_line.h"
#include "platform/detached_process.h"
#include "platform/files.h"
#include "platform/running_process.h"
#include "testing/run_program.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"
#include "testing/udp_socket.h"

namespace hostdeck {
namespace {

using testing_support::ProgramRun;

TEST(HostdeckCliEndToEndTest, SetChooseAndLaunchTheStandInServer) {
  testing_support::SettingsSandbox sandbox("LaunchdeckByKestrin");
  // Installed where the default installation is, and on POSIX in a folder
  // whose name holds quotes too.
#ifdef _WIN32
  SampleGame game;
#else
  SampleGame game("/Program Files/Halvane \"ZARN\" 1.4");
#endif

  ProgramRun refused = Cli({"launch"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.error, "warning: Please set a valid path to ZARN game first.\n");

  std::string port = std::to_string(testing_support::FreeUdpPort());
  ExpectDone(Cli({"path", game.folder()}));
  ExpectDone(Cli({"set", "txtServerName=E2E Server", "txtNumberOfPlayers=06", "txtAccountName=op",
                  "txtAccountPassword=pw", "txtServerPassword=club", "chkFriendlyFire=1",
                  "txtPort=" + port}));
  ExpectDone(Cli({"map", "Docks"}));
  ExpectDone(Cli({"mode", "Sabotage"}));

  // Passwords are kept only when chkSavePasswords is ticked: given at launch.
  ProgramRun launched =
      Cli({"launch", "txtAccountPassword=pw", "txtServerPassword=club", "txtTimeLimit=00"});
  EXPECT_TRUE(launched.ended);
  EXPECT_EQ(launched.exit_code, 0) << launched.error;
  // The empty administrator box: a password made for this installation, told once.
  std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::ForCurrentUser();
  std::string made = store->Read(kApplication, kSection, kMadeAdministratorPasswordKey, "");
  EXPECT_EQ(made.size(), 11u) << made;
  EXPECT_EQ(launched.error, "note: " + AdministratorPasswordMade(made).text + "\n");
  std::string url =
      "SB_USA2.unr?GameIdx=4?MapName=Docks?NP=06?FF=1?FR=20?TI=0?Game=ZARNMP.ZARNMPBombGame"
      "?AdminPassword=" +
      made +
      "?Password=club?SN=E2E_Server?Mutator=?GS=1"
      "?ServerName=E2E_Server?GSAlias=op?GSPassword=pw?IsPrivate=Y?GamePassword=club";
  std::string server = game.folder() + platform::NativeRelativePath("\\system\\ucc.exe");
  EXPECT_EQ(testing_support::RecordedArgs(game.server()),
            "server\n" + url + "\n-port=" + port + "\n");
#ifdef _WIN32
  EXPECT_EQ(testing_support::ReadFile(game.server().string() + ".cmdline"),
            "\"" + server + "\" server " + url + " -port=" + port);
#endif
  EXPECT_EQ(launched.output,
            "\"" + server +
                "\" server SB_USA2.unr?GameIdx=4?MapName=Docks?NP=06?FF=1?FR=20?TI=0"
                "?Game=ZARNMP.ZARNMPBombGame?AdminPassword=***?Password=***?SN=E2E_Server"
                "?Mutator=?GS=1?ServerName=E2E_Server?GSAlias=op?GSPassword=***"
                "?IsPrivate=Y?GamePassword=*** -port=" +
                port + "\n");

  // The launch saved what it tidied, no password typed, and the one it made.
  ProgramRun shown = Cli({"show", "--show-passwords"});
  ExpectDone(shown);
  EXPECT_EQ(shown.output,
            "txtServerName=E2E_Server\ntxtMap=SB_USA2.unr\ntxtMode=Sabotage\n"
            "txtNumberOfPlayers=06\ntxtPointsLimit=20\ntxtTimeLimit=0\ntxtPort=" +
                port +
                "\ntxtAccountName=op\ntxtAccountPassword=\ntxtServerPassword=\n"
                "txtAdministratorPassword=\nchkFriendlyFire=1\nchkSavePasswords=0\n"
                "GeneratedAdministratorPassword=" +
                made + "\nPathOfZarn=" + game.folder() + "\n");
}

// Each run loads every setting and saves every setting, so without the lock
// between its load and its save the later run would write back the value the
// earlier one had just changed.
TEST(HostdeckCliEndToEndTest, TwoSetsAtOnceLoseNoUpdate) {
  testing_support::SettingsSandbox sandbox("LaunchdeckByKestrin");
  std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::ForCurrentUser();
#ifdef _WIN32
  const int rounds = 8;  // a Wine process start takes a tenth of a second
#else
  const int rounds = 50;
#endif
  int lost = 0;
  for (int round = 0; round < rounds; ++round) {
    std::string port = std::to_string(2000 + round);
    std::string account = "operator" + std::to_string(round);
    ProgramRun first;
    std::thread other([&] { first = Cli({"set", "txtPort=" + port}); });
    ProgramRun second = Cli({"set", "txtAccountName=" + account});
    other.join();
    ExpectDone(first);
    ExpectDone(second);
    bool kept = store->Read(kApplication, kSection, "txtPort", "") == port &&
                store->Read(kApplication, kSection, "txtAccountName", "") == account;
    if (!kept) ++lost;
  }
  EXPECT_EQ(lost, 0) << "of " << rounds << " rounds";
}

// A game whose stand-in server follows a plan (see record_args.cc), chosen
// and with a map, for foreground runs.
class HostdeckCliForegroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ExpectDone(Cli({"path", game.folder()}));
    ExpectDone(Cli({"map", "FBI"}));
    // An administrator password of the operator's own, so that nothing is told.
    ExpectDone(
        Cli({"set", "txtPort=" + port, "chkSavePasswords=1", "txtAdministratorPassword=boss"}));
  }
  void Plan(const std::string& plan) const {
    testing_support::WriteFile(game.server().string() + ".plan", plan);
  }

  testing_support::SettingsSandbox sandbox{"LaunchdeckByKestrin"};
  SampleGame game;
  const std::string port = std::to_string(testing_support::FreeUdpPort());
};

// A supervisor's view: the server's output in ours, its exit status as ours.
TEST_F(HostdeckCliForegroundTest, PassesTheServersOutputAndExitStatusThrough) {
  Plan("out=serving err=complaining exit=9\n");
  ProgramRun run = Cli({"launch", "txtAccountName=op", "txtAccountPassword=pw", "--foreground",
                        "--restart", "on-failure", "--max-failures", "1"});
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 9);
  EXPECT_TRUE(run.output.ends_with(" -port=" + port + "\nserving\n")) << run.output;
  EXPECT_TRUE(
      run.error.starts_with("complaining\nerror: The server exited with status 9: 1 "
                            "failures within 600 s"))
      << run.error;
  EXPECT_EQ(testing_support::RecordedArgs(game.server()).substr(0, 7), "server\n");
}

// The operator's polite stop (SIGTERM; on Windows Ctrl+C in the console that
// hostdeck-cli and the server share) reaches the server, and the run ends
// without a restart.
TEST_F(HostdeckCliForegroundTest, PassesAPoliteStopOn) {
  std::string server = game.server().string();
  Plan("catch out=up ready wait exit=0\n");
  platform::Status status;
  std::unique_ptr<platform::DetachedProcess> cli = platform::DetachedProcess::Start(
      HOSTDECK_CLI_PROGRAM,
      platform::JoinArguments({"launch", "txtAccountName=op", "txtAccountPassword=pw",
                               "--foreground", "--restart", "on-failure"}),
      &status);
  ASSERT_NE(cli, nullptr) << status.message();
  ASSERT_TRUE(cli->Tell("").ok());
  ASSERT_TRUE(testing_support::WaitForFile(server + ".ready"));
  std::unique_ptr<platform::RunningProcess> running =
      platform::RunningProcess::Open(cli->identity(), &status);
  ASSERT_NE(running, nullptr) << status.message();
  status = running->AskToStop();
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_TRUE(running->WaitForEnd(std::chrono::seconds(20)));
  std::string output;
  ASSERT_TRUE(cli->ReadAnswer(std::chrono::seconds(20), 1 << 20, &output).ok());
  // Text output of a Windows program ends its lines in CR LF.
  output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
#ifdef _WIN32
  EXPECT_TRUE(output.ends_with(" -port=" + port + "\nup\nstop request 1\n")) << output;
#else
  EXPECT_TRUE(output.ends_with(" -port=" + port + "\nup\nstop request 15\n")) << output;
#endif
  EXPECT_EQ(testing_support::ReadText(server + ".starts"), "started\n");
}

#ifndef _WIN32
// SIGTERM from a supervisor, SIGINT and SIGHUP as kill sends them; the run ends
// without a restart. A server that does not catch the signal ends on it.
TEST_F(HostdeckCliForegroundTest, PassesStopSignalsOnAndRestartsNothing) {
  std::string server = game.server().string();
  struct Case {
    std::string plan;
    int signal_number;
    int exit_status;
    std::string output_end;
  };
  for (const Case& c : std::vector<Case>{
           {"catch ready wait exit=0", SIGTERM, 0, "stop request 15\n"},
           {"catch ready wait exit=5", SIGINT, 5, "stop request 2\n"},
           {"catch ready wait exit=0", SIGHUP, 0, "stop request 1\n"},
           {"ready sleep=60000", SIGTERM, 128 + SIGTERM, " -port=" + port + "\n"},
       }) {
    Plan(c.plan + "\n");
    std::filesystem::remove(server + ".ready");
    std::filesystem::remove(server + ".starts");
    ProgramRun run = testing_support::RunProgramSignalledWhen(
        HOSTDECK_CLI_PROGRAM,
        platform::JoinArguments({"launch", "txtAccountName=op", "txtAccountPassword=pw",
                                 "--foreground", "--restart", "on-failure"}),
        server + ".ready", c.signal_number);
    EXPECT_TRUE(run.ended) << c.plan;
    EXPECT_EQ(run.exit_code, c.exit_status) << c.plan << ": " << run.error;
    EXPECT_TRUE(run.output.ends_with(c.output_end)) << run.output;
    EXPECT_EQ(run.error, "stopped: the server ended when asked to\n") << c.plan;
    EXPECT_EQ(testing_support::ReadFile(server + ".starts"), "started\n") << c.plan;
  }
}
#endif

}  // namespace
}  // namespace hostdeck
