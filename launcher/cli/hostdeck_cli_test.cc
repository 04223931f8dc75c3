/*
 * Runs RunHostdeckCli in-process, the way the program's main would, against a settings store kept
 * inside a sandbox and against a sample game folder, and checks what each command prints, what it
 * saves and which exit code it returns. Each test gets a fresh fixture, so the store starts empty
 * and every field shows its default. Tests that start a server use a sample server program that
 * writes files beside itself (".args", ".ready", ".starts") and follows the ".plan" file a test
 * writes first. Restarts in the foreground run take their time from an injected clock, so no test
 * waits for real pauses. The instance tests repeat the same commands with "--instance" or
 * HOSTDECK_INSTANCE to check that each instance keeps its own store, lock, record and log.
 */
#include "launcher/cli/hostdeck_cli.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <thread>

#include "launcher/core/game_folder.h"
#include "launcher/core/instances.h"
#include "launcher/core/message.h"
#include "launcher/core/server_host.h"
#include "launcher/core/server_record.h"
#include "launcher/core/stored_settings.h"
#include "launcher/test_support/counting_store.h"
#include "launcher/test_support/sample_game.h"
#include "launcher/test_support/store_that_cannot_save.h"
#include "platform/detached_process.h"
#include "platform/files.h"
#include "platform/own_folder.h"
#include "platform/running_process.h"
#include "testing/environment_variable.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"
#include "testing/udp_socket.h"

namespace hostdeck {
namespace {

// What one command produced: its exit code and everything it wrote to each stream.
struct Result {
  int exit_code;
  std::string out;
  std::string err;
};

// sandbox_ is declared before store_, so it is constructed first and destroyed last, around every
// store the tests open.
class HostdeckCliTest : public ::testing::Test {
 protected:
  // Uses the fixture's store and the default wait, as a plain command line would.
  Result Run(std::vector<std::string> args) { return RunWith(*store_, args); }
  // Tests pass a store that wraps store_ (one that counts or cannot save) or a short wait to reach
  // cases a real store won't produce. The clock is null here, so a foreground run started through
  // this helper would pause in real time. HOSTDECK_CLI_PROGRAM comes from the build and names the
  // program a plain launch starts as the server's owner.
  Result RunWith(platform::SettingsStore& store, std::vector<std::string> args,
                 std::chrono::milliseconds wait = kSettingsWait) {
    // New streams for each call, so a Result holds only this command's output and no earlier
    // one's.
    std::ostringstream out, err;
    CliEnvironment environment{.store = store,
                               .own_folder = platform::OwnFolder(),
                               .owner_program = HOSTDECK_CLI_PROGRAM,
                               .settings_wait = wait,
                               .clock = nullptr};
    int code = RunHostdeckCli(args, environment, out, err);
    return {code, out.str(), err.str()};
  }

  // Reads straight from the store, bypassing the CLI. The "<absent>" default tells a key that was
  // never written apart from one saved as empty: after "map FBI" has saved, an untouched
  // txtAccountName reads "" rather than "<absent>".
  std::string Stored(std::string_view key) const {
    return store_->Read(kApplication, kSection, key, "<absent>");
  }

  // The stand-in server follows `plan` (see record_args.cc); the game folder
  // and a map are set.
  void PlanServer(const std::string& plan) {
    // A launch needs a valid game folder and a map, so both are stored before the plan is written.
    // The ASSERT here returns only from this helper, not from the calling test.
    game_.StoreAsGameFolder(*store_);
    ASSERT_EQ(Run({"map", "FBI"}).exit_code, kCliOk);
    testing_support::WriteFile(game_.server().string() + ".plan", plan);
  }
  // Reads a file the server program leaves beside itself, such as ".ready" (its process id) or
  // ".starts" (one line per start).
  std::string ServerFile(std::string_view suffix) const {
    return testing_support::ReadText(game_.server().string() + std::string(suffix));
  }
  // Waits until the server that a launch recorded has ended (a stand-in
  // whose plan is to end); the last "status".
  Result WaitUntilNotRunning() {
    // Polls "status" every 20 ms. It stops at the first exit code other than kCliOk or once 20 s
    // have passed, so callers compare the result with kCliNotRunning to tell the server ending
    // from the deadline or another failure.
    Result status;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      status = Run({"status"});
      if (status.exit_code != kCliOk || std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
  }
  // The host files of the default instance, named by the empty string. EXPECT rather than ASSERT,
  // so a failure is reported and the caller still gets the files, left empty.
  HostFiles Files() const {
    HostFiles files;
    EXPECT_TRUE(HostFilesOf("", &files).ok());
    return files;
  }

  testing_support::SettingsSandbox sandbox_{"LaunchdeckByKestrin"};
  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
  SampleGame game_;
  // For the launches: no server on this machine holds it.
  const std::string port_ = "txtPort=" + std::to_string(testing_support::FreeUdpPort());
};

// With nothing stored, every field prints its default in table order. Empty password fields print
// as empty, not masked. PathOfZarn comes last and falls back to DefaultGameFolder().
TEST_F(HostdeckCliTest, ShowPrintsEverySettingInTableOrderThenTheGameFolder) {
  Result shown = Run({"show"});
  EXPECT_EQ(shown.exit_code, kCliOk);
  EXPECT_EQ(shown.out,
            "txtServerName=ZARNServer\ntxtMap=\ntxtMode=Deathmatch\ntxtNumberOfPlayers=6\n"
            "txtPointsLimit=20\ntxtTimeLimit=\ntxtPort=7777\ntxtAccountName=\n"
            "txtAccountPassword=\ntxtServerPassword=\ntxtAdministratorPassword=\n"
            "chkFriendlyFire=0\nchkSavePasswords=0\nGeneratedAdministratorPassword=\nPathOfZarn=" +
                DefaultGameFolder() + "\n");
  EXPECT_EQ(Stored("txtServerName"), "<absent>");  // showing saves nothing
}

// chkSavePasswords=1 is set alongside the password, and Stored confirms that txtServerPassword was
// saved.
TEST_F(HostdeckCliTest, SetTypesIntoTheFieldsAndSavesAsExitDoes) {
  Result set = Run({"set", "txtServerName=My Server", "txtPort=27015", "chkFriendlyFire=1",
                    "txtServerPassword=club", "chkSavePasswords=1"});
  EXPECT_EQ(set.exit_code, kCliOk) << set.err;
  EXPECT_EQ(Stored("txtServerName"), "My Server");  // tidied only by a launch
  EXPECT_EQ(Stored("txtPort"), "27015");
  EXPECT_EQ(Stored("chkFriendlyFire"), "1");
  EXPECT_EQ(Stored("txtServerPassword"), "club");
  // A plain "show" masks a stored password as "***". Only "--show-passwords" prints the value
  // itself.
  std::string out = Run({"show"}).out;
  EXPECT_NE(out.find("\ntxtServerPassword=***\n"), std::string::npos) << out;
  out = Run({"show", "--show-passwords"}).out;
  EXPECT_NE(out.find("\ntxtServerPassword=club\n"), std::string::npos) << out;
}

// Each case must exit 2 with one "error: " message that holds its reason and the usage, and print
// nothing on stdout. The game folder is never stored here, yet the launch cases still exit 2, so
// usage is judged before any setting. The case "txtPort=1 txtMap=x" shows that one bad argument
// refuses the whole set, including the valid one before it. txtMap and txtMode are refused by set
// and point to the map and mode commands instead.
TEST_F(HostdeckCliTest, WrongUsageExitsTwoWithAUsageAndSavesNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  for (const Case& c : std::vector<Case>{
           {{}, "no command given"},
           {{"start"}, "unknown command"},
           {{"show", "extra"}, "wrong number of arguments"},
           {{"set"}, "nothing to set"},
           {{"set", "txtPort"}, "expected KEY=VALUE"},
           {{"set", "txtColour=red"}, "no field is named txtColour"},
           {{"set", "txtMap=DM_Amos.unr"}, "hostdeck-cli map"},
           {{"set", "txtMode=Sabotage"}, "hostdeck-cli mode"},
           {{"set", "txtPort=123456"}, "txtPort takes at most 5 characters"},
           {{"set", "chkFriendlyFire=yes"}, "1 or 0"},
           {{"set", "txtPort=1", "txtMap=x"}, "hostdeck-cli map"},
           {{"map"}, "wrong number of arguments"},
           {{"map", "--official", "XX"}, "unknown option --official"},
           {{"mode", "--fast"}, "unknown option --fast"},
           {{"clear", "--no"}, "unknown option --no"},
           {{"launch", "--now"}, "unknown option --now"},
           {{"launch", "--restart"}, "--restart needs a value"},
           {{"launch", "--foreground", "--restart", "always"}, "--restart takes on-failure"},
           {{"launch", "--foreground", "--log-keep", "3"},
            "--log-size and --log-keep go with a launch that is not --foreground"},
           {{"launch", "--log-size", "1"}, "--log-size takes a whole number from 64 to"},
           {{"launch", "--grace", "3601"}, "--grace takes a whole number from 0 to 3600"},
           {{"launch", "--foreground", "--max-failures", "3"}, "go with --restart on-failure"},
           {{"launch", "--foreground", "--restart", "on-failure", "--max-failures", "0"},
            "--max-failures takes a whole number from 1 to 1000"},
           {{"launch", "--foreground", "--restart", "on-failure", "--failure-window=1m"},
            "--failure-window takes a whole number"},
           {{"status", "now"}, "wrong number of arguments"},
           {{"stop", "--grace", "-1"}, "--grace takes a whole number from 0 to 3600"},
           {{"stop", "--force"}, "unknown option --force"},
       }) {
    Result result = Run(c.args);
    // The empty argument list has no args[0]; an empty name stands in the failure message instead
    // of an index out of range.
    std::string shown = c.args.empty() ? "" : c.args[0];
    EXPECT_EQ(result.exit_code, kCliUsage) << shown;
    EXPECT_TRUE(result.err.starts_with("error: ")) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("usage: hostdeck-cli"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // After every case, txtPort was never saved and no server recorded its arguments: no refused
  // command saved or started anything.
  EXPECT_EQ(Stored("txtPort"), "<absent>");
  EXPECT_FALSE(platform::FileExist(game_.server().string() + ".args"));
}

// "--help" anywhere wins, even after an unknown command ("nonsense") or where an option still
// needs its value ("--grace --help"). Help goes to stdout with exit 0 and nothing on stderr, and
// "map XX --help" does not set the map.
TEST_F(HostdeckCliTest, HelpWorksEverywhere) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"show", "--help"},
                                             {"set", "--help"},
                                             {"map", "XX", "--help"},
                                             {"mode", "--help"},
                                             {"path", "--help"},
                                             {"clear", "--help"},
                                             {"maps", "--help"},
                                             {"modes", "--help"},
                                             {"launch", "--dry-run", "--help"},
                                             {"status", "--help"},
                                             {"stop", "--grace", "--help"},
                                             {"nonsense", "--help"}}) {
    Result result = Run(args);
    EXPECT_EQ(result.exit_code, kCliOk) << args[0];
    EXPECT_TRUE(result.out.starts_with("usage: hostdeck-cli ")) << result.out;
    EXPECT_EQ(result.err, "");
  }
  // The general help lists the field names that set accepts, for example txtAdministratorPassword.
  EXPECT_NE(Run({"--help"}).out.find("txtAdministratorPassword"), std::string::npos);
  EXPECT_TRUE(Run({"launch", "--help"}).out.starts_with("usage: hostdeck-cli launch "));
  std::string usage = Run({"--help"}).out;
  // The general usage must list the status and stop forms, the launch options and one line for
  // each exit code from 0 to 5.
  for (std::string_view text :
       {"\n  hostdeck-cli status [--all]\n", "\n  hostdeck-cli stop [--grace SECONDS] [--all]\n",
        "[--restart on-failure [--max-failures N] [--failure-window SECONDS]]",
        "[--foreground | --log-size KIB --log-keep N]", "\n  0  done", "\n  1  refused or failed",
        "\n  2  wrong usage", "\n  3  status and stop: no server",
        "\n  4  launch only: the settings were saved", "\n  5  launch only: the server started",
        "\nlaunch --foreground: once the server has started, hostdeck-cli exits with"}) {
    EXPECT_NE(usage.find(text), std::string::npos) << text;
  }
  // One table: each command's help names its options and the same exit codes.
  std::string launch = Run({"launch", "--help"}).out;
  for (std::string_view text : {"--restart on-failure starts", "\n  5  launch only"}) {
    EXPECT_NE(launch.find(text), std::string::npos) << text;
  }
}

// Every command, including show and a dry-run launch, must exit 1 with exactly one error line and
// nothing on stdout.
TEST_F(HostdeckCliTest, SettingsThatCannotBeReadMakeEveryCommandExitOneAndAreKept) {
  game_.StoreAsGameFolder(*store_);
  sandbox_.MakeUnreadable();
  // The reason is taken from the store before any command runs, so the expected text matches what
  // the CLI reports.
  std::string reason = store_->CheckReadable(kApplication).message();
  ASSERT_FALSE(reason.empty());
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"show"},
           {"set", "txtPort=1"},
           {"map", "Winslow Bank"},
           {"mode", "Sabotage"},
           {"path", game_.folder()},
           {"clear", "--yes"},
           {"maps"},
           {"modes"},
           {"launch", "txtAccountName=op", "txtAccountPassword=pw", "--dry-run"},
           {"launch", "txtAccountName=op", "txtAccountPassword=pw"},
       }) {
    Result result = Run(args);
    EXPECT_EQ(result.exit_code, kCliRefused) << args[0];
    EXPECT_EQ(result.out, "") << args[0];
    EXPECT_EQ(result.err, "error: " + SettingsUnreadable(reason).text + "\n") << args[0];
  }
  EXPECT_EQ(store_->CheckReadable(kApplication).message(), reason);
  EXPECT_FALSE(platform::FileExist(game_.server().string() + ".args"));
}

// "map FBI" saves first, so txtPort holds its default 7777 and a refused save can be seen to have
// changed nothing.
TEST_F(HostdeckCliTest, AValueTheStoreCannotHoldSavesAndStartsNothing) {
  game_.StoreAsGameFolder(*store_);
  ASSERT_EQ(Run({"map", "FBI"}).exit_code, kCliOk);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"set", "txtServerName=a\nb", "txtPort=2000"},
           {"set", "txtPort=2000", "txtServerName=a\nb"},
           {"set", "txtPort=2000", std::string("txtAccountName=a\0b", 18)},
           {"launch", "txtPort=2000", "txtAccountName=o\rp", "txtAccountPassword=pw"},
       }) {
    Result result = Run(args);
    EXPECT_EQ(result.exit_code, kCliRefused) << args[0];
    // A launch refuses a control character in the account before it saves.
    EXPECT_TRUE(result.err.starts_with(args[0] == "launch"
                                           ? "warning: " + kUnsafeAccountName.text
                                           : "error: Saving the settings failed.\nThe value of "))
        << result.err;
    EXPECT_EQ(result.out, "");
  }
  // Whether the bad value comes before or after txtPort=2000, the port stays 7777: a set saves all
  // its values or none of them.
  EXPECT_EQ(Stored("txtPort"), "7777");
  EXPECT_FALSE(platform::FileExist(game_.server().string() + ".args"));
}

// cannot_save wraps store_, so reads see the real settings while every save fails.
TEST_F(HostdeckCliTest, LaunchExitsWithOneMeaningPerCode) {
  game_.StoreAsGameFolder(*store_);
  ASSERT_EQ(Run({"map", "FBI"}).exit_code, kCliOk);
  StoreThatCannotSave cannot_save(*store_);
  struct Case {
    std::string name;
    std::function<void()> prepare;
    platform::SettingsStore& store;
    int exit_code;
    std::string err_start;
    bool started;
    std::string typed_account, stored_account;
  };
  // The failing starts come last: they take the stand-in server away.
  for (const Case& c : std::vector<Case>{
           {"a check refuses", [] {}, *store_, kCliRefused, "warning: Please enter a valid Vantor",
            false, "op", ""},
           {"started, the save fails", [] {}, cannot_save, kCliStartedNotSaved,
            "error: Saving the settings failed.\nCannot write settings.ini: No space", true, "op",
            ""},
           {"started and saved", [] {}, *store_, kCliOk, "", true, "op", "op"},
           {"saved, the start fails", [&] { game_.Remove("\\System\\ucc.exe"); }, *store_,
            kCliSavedNotStarted, "error: Starting the dedicated server failed.", false, "other",
            "other"},
           {"neither saved nor started", [] {}, cannot_save, kCliRefused,
            "error: Saving the settings failed.", false, "third", "other"},
       }) {
    // The record is removed before each case, so a start that failed shows as the file's absence
    // and not as a leftover from an earlier case.
    std::filesystem::path record = game_.server().string() + ".args";
    std::filesystem::remove(record);
    c.prepare();
    std::vector<std::string> args = {"launch", port_, "txtAccountName=" + c.typed_account};
    // Only the first case leaves out the password, so that a check refuses it before anything is
    // saved or started.
    if (c.name != "a check refuses") args.push_back("txtAccountPassword=pw");
    Result result = RunWith(c.store, args);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.name << ": " << result.err;
    EXPECT_TRUE(result.err.starts_with(c.err_start)) << c.name << ": " << result.err;
    // The command line is printed to stdout only when a server started.
    EXPECT_EQ(result.out.empty(), !c.started) << c.name;
    if (c.started) {
      EXPECT_NE(testing_support::RecordedArgs(game_.server()), "(not started)") << c.name;
      // Each started server must end before the next case, so two servers never hold the record or
      // the port at once.
      EXPECT_EQ(WaitUntilNotRunning().exit_code, kCliNotRunning) << "one at a time";
    } else {
      EXPECT_FALSE(std::filesystem::exists(record)) << c.name;
    }
    // The stored account traces the saves: it stays "" when saving fails, becomes "op" when the
    // save works, and "other" is kept through the last case, where the save fails.
    EXPECT_EQ(Stored("txtAccountName"), c.stored_account) << c.name;
  }
}

// However large the settings file, a command reads it once, and a save
// writes it once.
TEST_F(HostdeckCliTest, ACommandReadsTheSettingsOnceAndSavesThemOnce) {
  game_.StoreAsGameFolder(*store_);
  struct Case {
    std::vector<std::string> args;
    int writes;
  };
  for (const Case& c : std::vector<Case>{
           {{"show", "--show-passwords"}, 0},
           {{"maps"}, 0},
           {{"modes"}, 0},
           {{"set", "txtServerName=x", "chkFriendlyFire=1"}, 1},
           {{"map", "FBI"}, 1},
           {{"mode", "Team Deathmatch"}, 1},
           {{"launch", port_, "txtAccountName=op", "txtAccountPassword=pw", "--dry-run"}, 0},
           {{"launch", port_, "txtAccountName=op", "txtAccountPassword=pw"}, 1},
           {{"clear", "--yes"}, 1},
       }) {
    // A fresh counting wrapper for each command, so its counts belong to that command alone.
    CountingStore counting(*store_);
    Result result = RunWith(counting, c.args);
    EXPECT_EQ(result.exit_code, kCliOk) << c.args[0] << ": " << result.err;
    // Every command reads the settings exactly once. Only set, map, mode, clear and a real launch
    // write, and each writes once; show, maps, modes and a dry run write nothing.
    EXPECT_EQ(counting.reads(), 1) << c.args[0];
    EXPECT_EQ(counting.writes(), c.writes) << c.args[0];
  }
  // The real launch in the table left a server running; waiting for it keeps it from outliving the
  // test.
  EXPECT_EQ(WaitUntilNotRunning().exit_code, kCliNotRunning);
}

TEST_F(HostdeckCliTest, ACommandThatChangesTheSettingsWaitsForAnotherOneThenGivesUp) {
  std::unique_ptr<platform::SettingsStore> other = platform::SettingsStore::ForCurrentUser();
  platform::Status status;
  // A second store object takes the update lock with no wait, as another program would.
  auto held = other->LockForUpdate(kApplication, std::chrono::milliseconds(0), &status);
  ASSERT_NE(held, nullptr) << status.message();
  // The set waits 100 ms for the lock and gives up, and the message names that wait. The port was
  // not saved.
  Result waited = RunWith(*store_, {"set", "txtPort=1"}, std::chrono::milliseconds(100));
  EXPECT_EQ(waited.exit_code, kCliRefused);
  EXPECT_TRUE(
      waited.err.starts_with("error: The settings of LaunchdeckByKestrin are in use by "
                             "another program, which did not finish within 100 ms."))
      << waited.err;
  EXPECT_EQ(Stored("txtPort"), "<absent>");
  // show only reads, so it runs at once even while the lock is held.
  EXPECT_EQ(RunWith(*store_, {"show"}, std::chrono::milliseconds(0)).exit_code, kCliOk);
  // Releasing the lock lets a set with no wait at all succeed.
  held.reset();
  EXPECT_EQ(RunWith(*store_, {"set", "txtPort=1"}, std::chrono::milliseconds(0)).exit_code, kCliOk);
  EXPECT_EQ(Stored("txtPort"), "1");
}

// The cases run in order and build on one another. A map before any path is refused; a path that
// does not exist is refused. A path with a trailing separator is kept without it, and then the map
// title "Winslow Bank" is stored as its file name DM_Banque.unr. An unknown title, or a mode
// written in the wrong case, is refused and the earlier value stays. Clear without --yes is
// refused with the dialog's question, and clear --yes restores the default mode.
TEST_F(HostdeckCliTest, DialogsAreAnsweredFromTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string err;
    std::string key, stored;
  };
  // The backslash becomes this platform's path separator, so the trailing-separator case works
  // everywhere.
  std::string sep = platform::NativeRelativePath("\\");
  for (const Case& c : std::vector<Case>{
           {{"map", "Winslow Bank"},
            kCliRefused,
            "warning: Please set a valid path to ZARN game first.\n",
            "txtMap",
            "<absent>"},
           {{"path", game_.folder() + sep + "missing"},
            kCliRefused,
            "warning: Please enter a valid path to ZARN game and try again.\n",
            "PathOfZarn",
            "<absent>"},
           {{"path", game_.folder() + sep}, kCliOk, "", "PathOfZarn", game_.folder()},
           {{"map", "Winslow Bank"}, kCliOk, "", "txtMap", "DM_Banque.unr"},
           {{"map", "Atlantis"},
            kCliRefused,
            "warning: Please select a map from the list and try again.\n",
            "txtMap",
            "DM_Banque.unr"},
           {{"map", "--unofficial", "DM-Arena.unr"}, kCliOk, "", "txtMap", "DM-Arena.unr"},
           {{"mode", "Team Power Up"}, kCliOk, "", "txtMode", "Team Power Up"},
           {{"mode", "team power up"},
            kCliRefused,
            "warning: Please choose a game mode from the list.\n",
            "txtMode",
            "Team Power Up"},
           {{"clear"},
            kCliRefused,
            "error: Are you sure you want to restore all server settings to default? Answer Yes "
            "with --yes.\n",
            "txtMode",
            "Team Power Up"},
           {{"clear", "--yes"}, kCliOk, "", "txtMode", "Deathmatch"},
       }) {
    Result result = Run(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Stored(c.key), c.stored) << c.args[0] << " " << c.args.back();
  }
}

TEST_F(HostdeckCliTest, MapsAndModesListWhatTheDialogsList) {
  // Listing maps needs a valid game folder, so it is refused before one is stored.
  EXPECT_EQ(Run({"maps"}).exit_code, kCliRefused);  // no valid game folder yet
  game_.StoreAsGameFolder(*store_);
  Result maps = Run({"maps"});
  EXPECT_EQ(maps.exit_code, kCliOk);
  // Official maps are listed first, indented, then the unofficial map files found in the folder.
  EXPECT_TRUE(maps.out.starts_with("Official maps:\n  AFM-10\n  Asylum\n")) << maps.out;
  EXPECT_TRUE(maps.out.ends_with("  XX\nUnofficial maps:\n  CTF_Bridge.unr\n  DM-Arena.unr\n"))
      << maps.out;
  // With this one file gone, the unofficial section becomes a single line saying it is not
  // offered, and the version marker searched for is absent.
  game_.Remove("\\Maps\\dm_spads.unr");
  maps = Run({"maps"});
  EXPECT_EQ(maps.out.find("(ZARN 1.4)"), std::string::npos);
  EXPECT_TRUE(maps.out.ends_with("Unofficial maps: not offered without the patch maps\n"));

  Result modes = Run({"modes"});
  EXPECT_EQ(modes.exit_code, kCliOk);
  EXPECT_TRUE(modes.out.starts_with("Capture the Flag\nCapture the Flag (bazooka only)\n"));
  EXPECT_TRUE(modes.out.ends_with("The Hunt\nThe Hunt (grenades only)\n"));
}

TEST_F(HostdeckCliTest, LaunchChecksSavesStartsAndPrintsTheCommandLineWithPasswordsHidden) {
  game_.StoreAsGameFolder(*store_);
  ASSERT_EQ(Run({"map", "FBI"}).exit_code, kCliOk);
  // The number alone, after the "=" of the "txtPort=N" argument, as it appears in "-port=N".
  std::string port = port_.substr(port_.find('=') + 1);
  // The printed command line quotes the program path, then gives the "server" argument and the
  // URL. The tests append the administrator password, the rest of the URL and the port to it.
  std::string prefix = "\"" + game_.folder() + platform::NativeRelativePath("\\system\\ucc.exe") +
                       "\" server DM_Amos.unr?GameIdx=0?MapName=FBI?NP=8?FF=0?FR=20?TI=0"
                       "?Game=ZARNMP.ZARNMPGameInfo?AdminPassword=";

  // 21 is outside the range from 1 to 20, so the check refuses before saving: the account that was
  // typed stays unsaved.
  Result refused = Run({"launch", "txtNumberOfPlayers=21", "txtAccountName=op"});
  EXPECT_EQ(refused.exit_code, kCliRefused);
  EXPECT_EQ(refused.err, "warning: Please enter a valid number of players (from 1 to 20).\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(Stored("txtAccountName"), "");

  // A dry run prints the command line with both passwords masked, even the administrator one,
  // which has not been made yet. It keeps nothing: no account, no made password, no record.
  Result dry = Run({"launch", port_, "txtNumberOfPlayers=8", "txtAccountName=op",
                    "txtAccountPassword=secret", "--dry-run"});
  EXPECT_EQ(dry.exit_code, kCliOk) << dry.err;
  EXPECT_EQ(dry.err, "");  // nothing made is kept
  EXPECT_EQ(dry.out, prefix +
                         "***?SN=ZARNServer?Mutator=?GS=1?ServerName=ZARNServer?GSAlias=op"
                         "?GSPassword=***?IsPrivate=N -port=" +
                         port + "\n");
  EXPECT_EQ(Stored("txtAccountName"), "");
  EXPECT_EQ(Stored(kMadeAdministratorPasswordKey), "<absent>");
  EXPECT_FALSE(platform::FileExist(game_.server().string() + ".args"));

  // The empty administrator box gets a password made for this installation,
  // told once on stderr, kept, and shown by "show --show-passwords".
  Result launched = Run({"launch", port_, "txtNumberOfPlayers=8", "txtAccountName=op",
                         "txtAccountPassword=secret", "--show-passwords"});
  EXPECT_EQ(launched.exit_code, kCliOk) << launched.err;
  std::string made = Stored(kMadeAdministratorPasswordKey);
  // The made password is 11 characters long, and stderr tells it exactly once, as a note.
  EXPECT_EQ(made.size(), 11u) << made;
  EXPECT_EQ(launched.err, "note: " + AdministratorPasswordMade(made).text + "\n");
  std::string url_rest =
      "?SN=ZARNServer?Mutator=?GS=1?ServerName=ZARNServer?GSAlias=op"
      "?GSPassword=secret?IsPrivate=N";
  EXPECT_EQ(launched.out, prefix + made + url_rest + " -port=" + port + "\n");
  EXPECT_EQ(Stored("txtAccountName"), "op");
  // The server received three separate arguments: "server", the URL and "-port=N". The quotes
  // exist only in the printed line.
  EXPECT_EQ(testing_support::RecordedArgs(game_.server()),
            "server\nDM_Amos.unr?GameIdx=0?MapName=FBI?NP=8?FF=0?FR=20?TI=0"
            "?Game=ZARNMP.ZARNMPGameInfo?AdminPassword=" +
                made + url_rest + "\n-port=" + port + "\n");
  EXPECT_NE(Run({"show"}).out.find("\nGeneratedAdministratorPassword=***\n"), std::string::npos);
  EXPECT_NE(
      Run({"show", "--show-passwords"}).out.find("\nGeneratedAdministratorPassword=" + made + "\n"),
      std::string::npos);
  // No account name is given, so the saved "op" is used. The password made by the first launch is
  // reused, so no note appears this time.
  Result again = Run({"launch", "txtAccountPassword=secret", "--dry-run", "--show-passwords"});
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(again.out, prefix + made + url_rest + " -port=" + port + "\n");
}

// A title's unsafe characters each become one underscore: "a b\tc" becomes "a_b_c", and the three
// control characters of "\x01\x7f\n" become "___". A map file name with a space, a tab, a quote,
// "?", " -" or a leading '-' is refused instead.
TEST_F(HostdeckCliTest, LaunchTidiesTheTitleAndRefusesMapFileNamesTheUrlCannotCarry) {
  game_.StoreAsGameFolder(*store_);
  struct Case {
    std::string title;
    std::string map;
    std::string shown_title;  // empty: the map file is refused
  };
  for (const Case& c : std::vector<Case>{
           {"a b\tc", "DM-x.unr", "a_b_c"},
           {"say \"hi\"?x=1", "DM_x-1.unr", "say__hi__x_1"},
           {"\x01\x7f\n", "DM_a=b;&'(1).unr", "___"},
           {"ok", "My Map.unr", ""},
           {"ok", "DM_My\tMap.unr", ""},
           {"ok", "DM_\"Map\".unr", ""},
           {"ok", "DM_x?Mutator=y.unr", ""},
           {"ok", "DM-x -port=1.unr", ""},
           {"ok", "-DM_x.unr", ""},
       }) {
    // As an earlier run chose it: Windows file names cannot hold some of these.
    ASSERT_TRUE(store_->Write(kApplication, kSection, "txtMap", c.map).ok());
    // Only the accepted map files are added to the folder. For the refused ones the file is
    // missing too, and the warning expected is still kUnsafeMapFile.
    if (!c.shown_title.empty()) game_.Add("\\Maps\\" + c.map);
    Result launch = Run({"launch", port_, "txtServerName=" + c.title, "txtAccountName=op",
                         "txtAccountPassword=pw", "--dry-run"});
    if (c.shown_title.empty()) {
      EXPECT_EQ(launch.exit_code, kCliRefused) << c.map;
      EXPECT_EQ(launch.err, "warning: " + kUnsafeMapFile.text + "\n") << c.map;
      EXPECT_EQ(launch.out, "");
      continue;
    }
    EXPECT_EQ(launch.exit_code, kCliOk) << c.map << ": " << launch.err;
    EXPECT_NE(launch.out.find("\" server " + c.map + "?GameIdx=0?"), std::string::npos)
        << launch.out;
    EXPECT_NE(launch.out.find("?SN=" + c.shown_title + "?Mutator="), std::string::npos)
        << launch.out;
    EXPECT_NE(launch.out.find("?ServerName=" + c.shown_title + "?GSAlias="), std::string::npos)
        << launch.out;
  }
  // txtMap was written straight to the store, and every launch was a dry run, so the title was
  // never saved.
  EXPECT_EQ(Stored("txtServerName"), "<absent>");  // a dry run saves nothing
  EXPECT_FALSE(platform::FileExist(game_.server().string() + ".args"));
}

TEST_F(HostdeckCliTest, LaunchRefusesAPortInUseAndAcceptsAFreeOne) {
  game_.StoreAsGameFolder(*store_);
  ASSERT_EQ(Run({"map", "FBI"}).exit_code, kCliOk);
  // Kept outside the block, so that the port can be tried again once it has been let go.
  std::string free_port;
  {
    // Holds the UDP port until the end of the block, as another program using it would.
    testing_support::HeldUdpPort held;
    ASSERT_NE(held.port(), 0);
    std::string port = std::to_string(held.port());
    free_port = port;
    // The dry run and the real launch refuse the port with the same warning.
    for (bool dry_run : {true, false}) {
      std::vector<std::string> args = {"launch", "txtPort=" + port, "txtAccountName=op",
                                       "txtAccountPassword=pw"};
      if (dry_run) args.push_back("--dry-run");
      Result refused = Run(args);
      EXPECT_EQ(refused.exit_code, kCliRefused);
      EXPECT_EQ(refused.err, "warning: Port " + port +
                                 " is already in use. Please choose another port, or stop the "
                                 "program that uses it.\n");
      EXPECT_EQ(refused.out, "");
    }
    // The earlier checks come first.
    EXPECT_EQ(Run({"launch", "txtPort=" + port}).err,
              "warning: Please enter a valid Vantor account user name.\n");
  }
  // 7777 is what "map FBI" saved; no refused launch saved its port.
  EXPECT_EQ(Stored("txtPort"), "7777");
  EXPECT_FALSE(platform::FileExist(game_.server().string() + ".args"));
  // With the held port released, a dry run accepts the same port.
  Result accepted = Run({"launch", "txtPort=" + free_port, "txtAccountName=op",
                         "txtAccountPassword=pw", "--dry-run"});
  EXPECT_EQ(accepted.exit_code, kCliOk) << accepted.err;
  EXPECT_TRUE(accepted.out.ends_with(" -port=" + free_port + "\n")) << accepted.out;
}

TEST_F(HostdeckCliTest, StatusAndStopFindTheServerThatLaunchStarted) {
  // With no record, status prints "not running" and stop also exits 3.
  Result none = Run({"status"});
  EXPECT_EQ(none.exit_code, kCliNotRunning);
  EXPECT_EQ(none.out, "not running\n");
  EXPECT_EQ(Run({"stop"}).exit_code, kCliNotRunning);

  PlanServer("catch out=up ready wait exit=0\n");
  Result launched = Run({"launch", port_, "txtAccountName=op", "txtAccountPassword=secret"});
  ASSERT_EQ(launched.exit_code, kCliOk) << launched.err;
  ASSERT_TRUE(testing_support::WaitForFile(game_.server().string() + ".ready"));
  // The server program writes its process id into ".ready"; status and launch are expected to name
  // that same id.
  std::string pid = ServerFile(".ready");

  Result running = Run({"status"});
  EXPECT_EQ(running.exit_code, kCliOk) << running.err;
  EXPECT_TRUE(running.out.starts_with("running since ")) << running.out;
  // status repeats the command line that the launch printed, which has the passwords masked, so
  // "secret" does not appear.
  EXPECT_NE(running.out.find(" UTC, process " + pid + ":\n" + launched.out), std::string::npos)
      << running.out;
  EXPECT_EQ(running.out.find("secret"), std::string::npos);

  // A second one would take the record from the first.
  Result second = Run({"launch", port_, "txtAccountName=other", "txtAccountPassword=pw"});
  EXPECT_EQ(second.exit_code, kCliRefused);
  EXPECT_NE(second.err.find("(process " + pid + ") is still running. Stop it with"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(Stored("txtAccountName"), "op");

  Result stopped = Run({"stop"});
  EXPECT_EQ(stopped.exit_code, kCliOk) << stopped.err;
  // The server was asked to end and ended within the grace time.
  EXPECT_EQ(stopped.out, "stopped: the server ended when asked to\n");
  // The log: the launch's own line, then what the server said.
  std::string log = testing_support::ReadText(Files().Log());
  // The launch's line follows a timestamp of 19 characters: 10 for the date, one space and 8 for
  // the time, then " UTC: ".
  EXPECT_EQ(log.find(" UTC: " + launched.out), 19u) << log;
  // Then the owner's word on how it ended.
  std::string port = port_.substr(port_.find('=') + 1);
#ifdef _WIN32
  // After the command line, the log holds what the server printed ("up"), its line for the stop
  // request, whose number differs by platform, and then stop's own output.
  EXPECT_TRUE(log.ends_with(" -port=" + port + "\nup\nstop request 1\n" + stopped.out)) << log;
#else
  EXPECT_TRUE(log.ends_with(" -port=" + port + "\nup\nstop request 15\n" + stopped.out)) << log;
#endif
  EXPECT_EQ(Run({"status"}).out, "not running\n");
}

TEST_F(HostdeckCliTest, StopEndsAServerForciblyThatIgnoresTheRequest) {
  // This plan makes the server ignore the request, so after the one-second grace stop ends it
  // forcibly.
  PlanServer("ignore ready wait\n");
  ASSERT_EQ(Run({"launch", port_, "txtAccountName=op", "txtAccountPassword=pw"}).exit_code, kCliOk);
  ASSERT_TRUE(testing_support::WaitForFile(game_.server().string() + ".ready"));
  Result stopped = Run({"stop", "--grace", "1"});
  EXPECT_EQ(stopped.exit_code, kCliOk) << stopped.err;
  EXPECT_TRUE(stopped.out.starts_with("stopped forcibly: the server ")) << stopped.out;
  EXPECT_EQ(Run({"status"}).exit_code, kCliNotRunning);
}

TEST_F(HostdeckCliTest, AnEndedServerOrAnIdGivenToAnotherProcessIsNotRunning) {
  // The server ends by itself; status then says when it started and that it has ended.
  PlanServer("exit=0\n");
  ASSERT_EQ(Run({"launch", port_, "txtAccountName=op", "txtAccountPassword=pw"}).exit_code, kCliOk);
  Result ended = WaitUntilNotRunning();
  EXPECT_EQ(ended.exit_code, kCliNotRunning);
  EXPECT_TRUE(ended.out.starts_with("not running: the server started on ")) << ended.out;
  EXPECT_TRUE(ended.out.ends_with(") has ended\n")) << ended.out;

  // A live process with the recorded id but another start: the id was given again.
  testing_support::TempDir other;
  std::string program = other.str() + platform::NativeRelativePath("\\other.exe");
  testing_support::InstallRecordArgs(program);
  testing_support::WriteFile(program + ".plan", "ready wait\n");
  platform::Status status;
  std::unique_ptr<platform::DetachedProcess> started =
      platform::DetachedProcess::Start(program, "", &status);
  ASSERT_NE(started, nullptr) << status.message();
  platform::ProcessIdentity live = started->identity();
  ASSERT_TRUE(testing_support::WaitForFile(program + ".ready"));
  ServerRecord reused_record;
  // The record names the live process's id with a start that does not match its own, so status
  // treats the recorded server as ended and not as this process.
  reused_record.process = {.pid = live.pid, .start = live.start + "1"};
  reused_record.command_line = "ucc.exe";
  ASSERT_TRUE(WriteServerRecord(Files().Record(), reused_record).ok());
  Result reused = Run({"status"});
  EXPECT_EQ(reused.exit_code, kCliNotRunning);
  EXPECT_EQ(reused.out, "not running: the server started on 1970-01-01 00:00:00 UTC (process " +
                            std::to_string(live.pid) + ") has ended\n");
  // Written again, so that stop sees the same record whatever status did with it.
  ASSERT_TRUE(WriteServerRecord(Files().Record(), reused_record).ok());
  // stop must exit 3 and leave the other process alone; the test checks that it still runs and
  // then kills it itself.
  EXPECT_EQ(Run({"stop", "--grace", "0"}).exit_code, kCliNotRunning);
  std::unique_ptr<platform::RunningProcess> untouched =
      platform::RunningProcess::Open(live, &status);
  ASSERT_NE(untouched, nullptr) << "stop ended another program";
  EXPECT_TRUE(untouched->Kill().ok());
}

// Time that the test owns: pauses are counted, not waited.
class CountingClock final : public RestartClock {
 public:
  explicit CountingClock(std::function<void()> in_pause) : in_pause_(std::move(in_pause)) {}
  std::chrono::steady_clock::time_point Now() override { return now_; }
  void Pause(std::chrono::seconds pause) override {
    pauses.push_back(pause.count());
    now_ += pause;
    in_pause_();
  }
  std::vector<long long> pauses;

 private:
  std::function<void()> in_pause_;
  std::chrono::steady_clock::time_point now_;
};

// Three cases. Crashing with a cap of 4 starts four times, pausing 1, 2 and 4 s. Exits 3 and 4
// then 0 start three times with pauses of 1 and 2 s, and the 0 becomes the exit code. With no
// restart option, one start whose status 3 is passed through.
TEST_F(HostdeckCliTest, AForegroundRunRestartsAFailingServerUntilTheCap) {
  struct Case {
    std::string plan;
    std::vector<std::string> options;
    int exit_status;
    int starts;
    std::vector<long long> pauses;
  };
#ifdef _WIN32
  // The exit status this platform reports for a process that crashed.
  const int crashed = static_cast<int>(0xC0000005);
#else
  const int crashed = 128 + 11;
#endif
  for (const Case& c : std::vector<Case>{
           {"crash\n", {"--restart", "on-failure", "--max-failures", "4"}, crashed, 4, {1, 2, 4}},
           {"exit=3\nexit=4\nexit=0\n", {"--restart=on-failure"}, 0, 3, {1, 2}},
           {"exit=3\n", {}, 3, 1, {}},
       }) {
    // ".starts" gains a line for every start, so it is removed first so that it counts only this
    // case.
    std::filesystem::remove(game_.server().string() + ".starts");
    PlanServer(c.plan);
    // During a pause the settings are saved and no longer locked.
    std::vector<std::string> seen_in_pause;
    // The hook takes the lock with no wait. That works only if the CLI released it before pausing,
    // and any failure shows as " locked" after the account read.
    CountingClock clock([&] {
      std::unique_ptr<platform::SettingsStore> other = platform::SettingsStore::ForCurrentUser();
      platform::Status status;
      bool unlocked =
          other->LockForUpdate(kApplication, std::chrono::milliseconds(0), &status) != nullptr;
      seen_in_pause.push_back(other->Read(kApplication, kSection, "txtAccountName", "") +
                              (unlocked ? "" : " locked"));
    });
    // The account differs per case ("op4", "op3", "op1"), so what the hook reads proves that this
    // run's value was saved before its first pause.
    std::vector<std::string> args = {"launch", port_,
                                     "txtAccountName=op" + std::to_string(c.starts),
                                     "txtAccountPassword=pw", "--foreground"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::ostringstream out, err;
    CliEnvironment environment{.store = *store_,
                               .own_folder = platform::OwnFolder(),
                               .owner_program = HOSTDECK_CLI_PROGRAM,
                               .settings_wait = kSettingsWait,
                               .clock = &clock};
    int exit_status = RunHostdeckCli(args, environment, out, err);
    EXPECT_EQ(exit_status, c.exit_status) << c.plan << err.str();
    EXPECT_EQ(ServerFile(".starts"), [&] {
      std::string lines;
      for (int i = 0; i < c.starts; ++i) lines += "started\n";
      return lines;
    }()) << c.plan;
    EXPECT_EQ(clock.pauses, c.pauses) << c.plan;
    EXPECT_EQ(seen_in_pause,
              std::vector<std::string>(c.pauses.size(), "op" + std::to_string(c.starts)));
    EXPECT_TRUE(out.str().ends_with(" -port=" + port_.substr(port_.find('=') + 1) + "\n"))
        << out.str();
    if (c.exit_status == crashed) {
      // No --failure-window was given, so the message names 600 s as the window.
      EXPECT_NE(err.str().find(": 4 failures within 600 s, so it is not started again.\n"),
                std::string::npos)
          << err.str();
    }
  }
}

// Instances: each a settings store, a lock, a record, an owner and logs of its own.
class InstancesTest : public HostdeckCliTest {
 protected:
  // The instance `name` set up to run a stand-in server that follows `plan`
  // from a game folder of its own.
  void PlanInstanceServer(const std::string& name, const SampleGame& game,
                          const std::string& plan) {
    // Each instance's own store gets the game folder directly; the map is then chosen through the
    // CLI with --instance.
    game.StoreAsGameFolder(*platform::SettingsStore::ForCurrentUser(name));
    ASSERT_EQ(Run({"--instance", name, "map", "FBI"}).exit_code, kCliOk);
    testing_support::WriteFile(game.server().string() + ".plan", plan);
  }
  Result Launch(const std::string& name, std::uint16_t port, bool dry_run = false) {
    std::vector<std::string> args = {"--instance",
                                     name,
                                     "launch",
                                     "txtPort=" + std::to_string(port),
                                     "txtAccountName=op",
                                     "txtAccountPassword=pw"};
    if (dry_run) args.push_back("--dry-run");
    return Run(args);
  }

  SampleGame other_game_;
};

TEST_F(InstancesTest, TwoInstancesRunAtOnceAndStopOneByOne) {
  // The default instance's settings are kept, and the test checks at its end that no instance
  // command changed them.
  ASSERT_EQ(Run({"set", "txtServerName=Default"}).exit_code, kCliOk);
  std::string default_before = Run({"show", "--show-passwords"}).out;

  // Each instance has its own game folder, so the two servers' ".ready" files do not overwrite
  // each other.
  PlanInstanceServer("ctf", game_, "catch ready wait exit=0\n");
  PlanInstanceServer("dm_2", other_game_,
                     "map=DM_Amos player=Ann,3,40,0 query catch ready wait exit=0\n");
  std::uint16_t ctf_port = testing_support::FreeUdpPort();
  std::uint16_t dm_port = testing_support::FreeUdpPort();
  ASSERT_EQ(Run({"--instance=ctf", "set", "txtServerName=CTF"}).exit_code, kCliOk);
  Result ctf = Launch("ctf", ctf_port);
  ASSERT_EQ(ctf.exit_code, kCliOk) << ctf.err;
  Result dm = Launch("dm_2", dm_port);
  ASSERT_EQ(dm.exit_code, kCliOk) << dm.err;
  ASSERT_TRUE(testing_support::WaitForFile(game_.server().string() + ".ready"));
  ASSERT_TRUE(testing_support::WaitForFile(other_game_.server().string() + ".ready"));
  // Each server was started from its own settings.
  EXPECT_NE(ctf.out.find("?ServerName=CTF?"), std::string::npos) << ctf.out;
  EXPECT_EQ(dm.out.find("CTF"), std::string::npos) << dm.out;

  // The default instance comes first, then the others by name.
  EXPECT_EQ(Run({"instances"}).out, "(default)\nctf\ndm_2\n");
  // A plain status asks only about the default instance, which runs nothing.
  EXPECT_EQ(Run({"status"}).exit_code, kCliNotRunning);
  Result all = Run({"status", "--all"});
  EXPECT_EQ(all.exit_code, kCliOk) << all.err;
  // status --all gives a line per instance. ctf's server does not answer queries, so it shows as
  // "not answering"; dm_2's plan answers with its players and map.
  EXPECT_TRUE(all.out.starts_with("(default): not running\nctf: running since ")) << all.out;
  EXPECT_NE(all.out.find("process " + ServerFile(".ready") + ", port " + std::to_string(ctf_port) +
                         ", not answering\ndm_2: running since "),
            std::string::npos)
      << all.out;
  EXPECT_TRUE(
      all.out.ends_with(", port " + std::to_string(dm_port) + ", 1/16 players on DM_Amos (FBI)\n"))
      << all.out;

  Result stopped = Run({"--instance", "ctf", "stop"});
  EXPECT_EQ(stopped.exit_code, kCliOk) << stopped.err;
  EXPECT_EQ(Run({"--instance", "ctf", "status"}).exit_code, kCliNotRunning);
  EXPECT_EQ(Run({"--instance", "dm_2", "status"}).exit_code, kCliOk);

  // ctf was already stopped and the default runs nothing, so only dm_2 gets a line.
  Result stopped_all = Run({"stop", "--all"});
  EXPECT_EQ(stopped_all.exit_code, kCliOk) << stopped_all.err;
  EXPECT_EQ(stopped_all.out, "dm_2: stopped: the server ended when asked to\n");
  // With no server running anywhere, status --all and stop --all both exit 3.
  EXPECT_EQ(Run({"status", "--all"}).exit_code, kCliNotRunning);
  EXPECT_EQ(Run({"stop", "--all"}).exit_code, kCliNotRunning);

  // Each instance's log holds its own server's words; the default one has none.
  HostFiles ctf_files;
  ASSERT_TRUE(HostFilesOf("ctf", &ctf_files).ok());
  EXPECT_NE(testing_support::ReadText(ctf_files.Log()).find("?ServerName=CTF?"), std::string::npos);
  // The default instance never launched, so it has no log file.
  EXPECT_FALSE(platform::FileExist(Files().Log()));
  EXPECT_EQ(Run({"show", "--show-passwords"}).out, default_before);
}

TEST_F(InstancesTest, APortThatAnotherInstancesServerUsesIsRefusedNamingIt) {
  PlanInstanceServer("ctf", game_, "catch ready wait exit=0\n");
  PlanInstanceServer("dm", other_game_, "exit=0\n");
  // An ephemeral port: the ports 10 below and above it are ports too.
  std::uint16_t port = testing_support::FreeUdpPort();
  ASSERT_EQ(Launch("ctf", port).exit_code, kCliOk);
  ASSERT_TRUE(testing_support::WaitForFile(game_.server().string() + ".ready"));
  struct Case {
    std::uint16_t dm_port;
    std::uint16_t named;  // ctf's port that dm's would clash with
  };
  // A port within 10 of ctf's is refused even though it differs. The warning names the port traced
  // per case: dm at port+10 names port+10, and dm at port-10 names port.
  for (const Case& c : std::vector<Case>{
           {port, port},
           {static_cast<std::uint16_t>(port + 10), static_cast<std::uint16_t>(port + 10)},
           {static_cast<std::uint16_t>(port - 10), port}}) {
    for (bool dry_run : {true, false}) {
      Result refused = Launch("dm", c.dm_port, dry_run);
      EXPECT_EQ(refused.exit_code, kCliRefused) << c.dm_port;
      EXPECT_EQ(refused.err, "warning: Port " + std::to_string(c.named) +
                                 " is used by the server of the instance ctf. Please choose "
                                 "another port, or stop that server.\n");
    }
  }
  EXPECT_FALSE(platform::FileExist(other_game_.server().string() + ".args"));
  // Its own server is no other instance's: the record's check refuses it.
  EXPECT_NE(Launch("ctf", port).err.find("is still running"), std::string::npos);
  EXPECT_EQ(Run({"--instance", "ctf", "stop"}).exit_code, kCliOk);
  // Once ctf's server has stopped, dm may use its port.
  Result freed = Launch("dm", port, true);
  EXPECT_EQ(freed.exit_code, kCliOk) << freed.err;
}

TEST_F(InstancesTest, ABadNameExitsTwoAndMakesNothing) {
  // An empty name, a leading dash, a space, path parts, slashes of either kind, a non-ASCII letter
  // and 33 characters are each refused in both forms of the option, with the name quoted in the
  // error.
  for (const std::string& name : {std::string(), std::string("-ctf"), std::string("a b"),
                                  std::string("../up"), std::string("a/b"), std::string("a\\b"),
                                  std::string("caf\xc3\xa9"), std::string(33, 'x')}) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--instance", name, "set", "txtPort=1"}, {"--instance=" + name, "show"}}) {
      Result refused = Run(args);
      EXPECT_EQ(refused.exit_code, kCliUsage) << name;
      EXPECT_TRUE(refused.err.starts_with("error: \"" + name + "\" cannot name an instance: "))
          << refused.err;
    }
    if (name.empty()) continue;  // an empty variable is the default instance
    // The same bad name given through HOSTDECK_INSTANCE is refused too.
    testing_support::EnvironmentVariable named("HOSTDECK_INSTANCE", name);
    EXPECT_EQ(Run({"set", "txtPort=1"}).exit_code, kCliUsage) << name;
  }
  EXPECT_EQ(Run({"--instance"}).exit_code, kCliUsage);
  // No bad name left anything behind: no instance is listed, the store knows none, no instances
  // folder exists and the default port was never saved.
  EXPECT_EQ(Run({"instances"}).out, "(default)\n");
  EXPECT_TRUE(store_->Instances(kApplication).empty());
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Files().folder) / "instances"));
  EXPECT_EQ(Stored("txtPort"), "<absent>");
}

TEST_F(InstancesTest, TheVariableNamesTheInstanceAndTheOptionWins) {
  // The variable chooses "ctf" for a command without the option. --instance dm overrides it, and
  // the default instance is never written.
  testing_support::EnvironmentVariable named("HOSTDECK_INSTANCE", "ctf");
  ASSERT_EQ(Run({"set", "txtPort=1111"}).exit_code, kCliOk);
  ASSERT_EQ(Run({"--instance", "dm", "set", "txtPort=2222"}).exit_code, kCliOk);
  EXPECT_EQ(
      platform::SettingsStore::ForCurrentUser("ctf")->Read(kApplication, kSection, "txtPort", ""),
      "1111");
  EXPECT_EQ(
      platform::SettingsStore::ForCurrentUser("dm")->Read(kApplication, kSection, "txtPort", ""),
      "2222");
  EXPECT_EQ(Stored("txtPort"), "<absent>");
}

TEST_F(InstancesTest, OneInstancesLockHoldsNoOtherInstanceBack) {
  std::unique_ptr<platform::SettingsStore> ctf = platform::SettingsStore::ForCurrentUser("ctf");
  platform::Status status;
  // Locks ctf's settings with a second store object, as another program would.
  auto held = ctf->LockForUpdate(kApplication, std::chrono::milliseconds(0), &status);
  ASSERT_NE(held, nullptr) << status.message();
  auto at_once = std::chrono::milliseconds(0);
  // The environment still holds the default store, yet --instance dm saves to dm's own store and
  // is not held back by ctf's lock; neither is the default. Only ctf's own set is refused.
  EXPECT_EQ(RunWith(*store_, {"--instance", "dm", "set", "txtPort=2"}, at_once).exit_code, kCliOk);
  EXPECT_EQ(RunWith(*store_, {"set", "txtPort=3"}, at_once).exit_code, kCliOk);
  EXPECT_EQ(RunWith(*store_, {"--instance", "ctf", "set", "txtPort=4"}, at_once).exit_code,
            kCliRefused);
}

TEST_F(InstancesTest, CopyFromMakesAnInstanceOfAnothersStoredSettings) {
  game_.StoreAsGameFolder(*store_);
  ASSERT_EQ(Run({"set", "txtServerName=Public", "txtServerPassword=club", "chkSavePasswords=1",
                 "txtPort=7000"})
                .exit_code,
            kCliOk);
  // With no source named, copy-from copies the default instance, including the saved password and
  // the game folder.
  ASSERT_EQ(Run({"--instance", "test", "copy-from"}).exit_code, kCliOk);
  std::string copied = Run({"--instance", "test", "show", "--show-passwords"}).out;
  EXPECT_NE(copied.find("txtServerName=Public\n"), std::string::npos) << copied;
  EXPECT_NE(copied.find("txtPort=7000\n"), std::string::npos) << copied;
  EXPECT_NE(copied.find("txtServerPassword=club\n"), std::string::npos) << copied;
  EXPECT_NE(copied.find("PathOfZarn=" + game_.folder() + "\n"), std::string::npos) << copied;
  // An instance cannot copy from itself.
  ASSERT_EQ(Run({"--instance", "test", "copy-from", "test"}).exit_code, kCliRefused);
  // An instance that already has settings is left unchanged and refused with a warning.
  Result again = Run({"--instance", "test", "copy-from"});
  EXPECT_EQ(again.exit_code, kCliRefused);
  EXPECT_EQ(again.err,
            "warning: The instance test has settings already; they are left as "
            "they are.\n");
  // Copying from an instance that has no settings is refused, not a usage error.
  EXPECT_EQ(Run({"--instance", "other", "copy-from", "nowhere"}).exit_code, kCliRefused);
  // The default instance with no source to copy from is a usage error.
  EXPECT_EQ(Run({"copy-from"}).exit_code, kCliUsage);
  // A named instance can be the source as well: "second" gets what "test" had copied from the
  // default.
  ASSERT_EQ(Run({"--instance", "second", "copy-from", "test"}).exit_code, kCliOk);
  EXPECT_NE(Run({"--instance", "second", "show"}).out.find("txtServerName=Public\n"),
            std::string::npos);
}

}  // namespace
}  // namespace hostdeck
