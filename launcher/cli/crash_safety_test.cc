// The built hostdeck-cli killed at random moments. Of a save of several keys:
// the settings file holds one whole save, the old or the new, and nothing is
// left beside it (see KillTally for the one instant that leaves the new file
// under its temp name); the registry that Windows keeps the settings in has no
// such replace, so this runs where the settings are a file. Of a launch: no
// server runs that "status" does not see, and never two.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "launcher/test_support/cli_program.h"
#include "launcher/test_support/sample_game.h"
#include "platform/command_line.h"
#include "testing/kill_rounds.h"
#include "testing/run_program.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"
#include "testing/udp_socket.h"

namespace hostdeck {
namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::WriteFile;

TEST(HostdeckCliCrashSafetyTest, AKilledSaveLeavesTheOldOrTheNewSettingsAndNothingBeside) {
  testing_support::SettingsSandbox sandbox("LaunchdeckByKestrin");
  fs::path folder = fs::path(sandbox.config_home()) / "LaunchdeckByKestrin";
  fs::path file = folder / "settings.ini";
  // Hand-kept lines make the file large enough that most kills land in the save.
  std::string old_settings =
      "[LaunchdeckByKestrin]\ntxtServerName=Old\ntxtPort=1111\ntxtAccountName=old\n"
      "txtAccountPassword=oldpw\nchkSavePasswords=1\n";
  for (int i = 0; i < 5000; ++i) old_settings += "; kept line " + std::to_string(i) + "\n";
  auto reset = [&] {
    fs::remove_all(folder);
    WriteFile(file, old_settings);
  };
  std::string arguments =
      platform::JoinArguments({"set", "txtServerName=New", "txtPort=2222", "txtAccountName=new",
                               "txtAccountPassword=newpw", "chkFriendlyFire=1"});

  reset();
  ASSERT_EQ(testing_support::RunProgram(HOSTDECK_CLI_PROGRAM, arguments).exit_code, 0);
  std::string saved = ReadFile(file);
  ASSERT_NE(saved.find("\ntxtServerName=New\n"), std::string::npos) << saved.substr(0, 200);
  ASSERT_NE(saved.find("\nchkFriendlyFire=1\n"), std::string::npos) << saved.substr(0, 200);

  auto snapshot = [&] {
    testing_support::Files files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
  };
  testing_support::KillTally tally = testing_support::RunKillRounds(
      HOSTDECK_CLI_PROGRAM, arguments, testing_support::KillRounds(100), reset, snapshot);
  std::cout << testing_support::Describe("hostdeck-cli set", tally) << '\n';
  EXPECT_EQ(tally.broken, 0);
  EXPECT_EQ(tally.partly, 0) << "a save is one replace";
  EXPECT_EQ(tally.left, 0);
  EXPECT_GT(tally.killed, 0);
}

TEST(HostdeckCliCrashSafetyTest, AKilledLaunchLeavesNoServerThatStatusCannotSeeAndNeverTwo) {
  testing_support::SettingsSandbox sandbox("LaunchdeckByKestrin");
  SampleGame game;
  SetUpServerOf(game);
  WriteFile(game.server().string() + ".plan", "sleep=60000\n");
  std::vector<std::string> launch = {"launch", "txtAccountName=op", "txtAccountPassword=pw"};
  auto servers = [&] { return testing_support::ProcessesRunning(game.server()); };
  auto stop_all = [&] {
    ProgramRun stopped = Cli({"stop", "--grace", "0"});
    EXPECT_TRUE(stopped.exit_code == 0 || stopped.exit_code == 3) << stopped.error;
  };

  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Cli(launch).exit_code, 0);
  auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  stop_all();

  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<long long> moment(0, whole.count());
  int rounds = testing_support::KillRounds(100), killed = 0, started = 0, unseen = 0, second = 0;
  for (int round = 0; round < rounds; ++round) {
    if (testing_support::RunProgramKilledAfter(HOSTDECK_CLI_PROGRAM,
                                               platform::JoinArguments(launch),
                                               std::chrono::microseconds(moment(random)))) {
      ++killed;
    }
    // Every server that runs before "status" looks must be the one it names.
    std::vector<std::int64_t> before = servers();
    ProgramRun status = Cli({"status"});
    std::vector<std::int64_t> after = servers();
    if (before.size() > 1 || after.size() > 1) ++second;
    if (!before.empty()) ++started;
    for (std::int64_t pid : before) {
      if (status.output.find("process " + std::to_string(pid)) == std::string::npos) {
        ++unseen;
        std::cout << "round " << round << ": server " << pid << " unseen by: " << status.output;
      }
    }
    stop_all();
  }
  // An owner that was still on its way when its launch was killed may start
  // its server after the last stop: that one too is seen and stopped.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  stop_all();
  std::cout << "hostdeck-cli launch: " << rounds << " rounds, " << killed << " killed: " << started
            << " servers ran, " << unseen << " unseen by status, " << second << " second servers\n";
  EXPECT_EQ(unseen, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(servers(), std::vector<std::int64_t>{});
}

}  // namespace
}  // namespace hostdeck
