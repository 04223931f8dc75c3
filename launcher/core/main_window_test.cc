/*
 * Drives MainWindow as a front end would, through a RecordingUi that records messages, questions
 * and dialogs. The sample game folder's server records the arguments it was started with. Each
 * test runs in a settings sandbox, and Stored reads a key back as "<absent>" when it was never
 * written. The tests check what a launch saves and starts and with which URL, the order in which
 * checks refuse, and that refusals save nothing and leave no ".args" file next to the server.
 */
#include "launcher/core/main_window.h"

#include <gtest/gtest.h>

#include <functional>

#include "launcher/core/actions.h"
#include "launcher/core/game_folder.h"
#include "launcher/core/stored_settings.h"
#include "launcher/test_support/recording_ui.h"
#include "launcher/test_support/sample_game.h"
#include "launcher/test_support/store_that_cannot_save.h"
#include "platform/files.h"
#include "platform/own_folder.h"
#include "testing/settings_sandbox.h"
#include "testing/udp_socket.h"

namespace hostdeck {
namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  // Stores the sample game as the game folder before loading, so every test starts from a valid
  // game folder with the other controls at their defaults.
  MainWindowTest() {
    game_.StoreAsGameFolder(*store_);
    window_.Form_Load();
  }

  // What an operator fills in on a first run before the launch can pass; a
  // port that no server on this machine holds, and an administrator password
  // of their own.
  void FillIn(ServerSettings& c) const {
    c.txtMap = "DM_Amos.unr";
    c.txtAccountName = "operator";
    c.txtAccountPassword = "secret";
    // port_ was found free, so the launch's port check passes.
    c.txtPort = port_;
    c.txtAdministratorPassword = "boss";
  }
  void FillIn() { FillIn(window_.controls()); }

  std::string Stored(std::string_view key) const {
    return store_->Read(kApplication, kSection, key, "<absent>");
  }

  // The URL up to its first blank, as the server receives it, then the port option.
  std::string ReceivedFor(const std::string& url) const {
    // Example: "DM_Amos.unr?NP=6 -port=7777" gives "server\nDM_Amos.unr?NP=6\n-port=7777\n". It
    // relies on the URL's only blank sitting before the port option.
    return "server\n" + url.substr(0, url.find(' ')) + "\n" + url.substr(url.find(' ') + 1) + "\n";
  }

  // Members initialize in declaration order: the sandbox exists before the store is opened, and
  // store_, game_ and ui_ exist before window_ takes references to them.
  testing_support::SettingsSandbox sandbox_{"LaunchdeckByKestrin"};
  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
  SampleGame game_;
  RecordingUi ui_;
  MainWindow window_{*store_, platform::OwnFolder(), ui_};
  const std::string port_ = std::to_string(testing_support::FreeUdpPort());
};

TEST_F(MainWindowTest, AFirstRunShowsTheDefaults) {
  const ServerSettings& c = window_.controls();
  // Checked as a whole and field by field, so a wrong DefaultSettings cannot pass merely by being
  // what loads.
  EXPECT_EQ(c, DefaultSettings());
  EXPECT_EQ(c.txtServerName, "ZARNServer");
  EXPECT_EQ(c.txtMode, "Deathmatch");
  EXPECT_EQ(c.txtNumberOfPlayers, "6");
  EXPECT_EQ(c.txtPointsLimit, "20");
  EXPECT_EQ(c.txtPort, "7777");
  EXPECT_EQ(c.txtMap + c.txtTimeLimit + c.txtAccountName + c.txtAccountPassword +
                c.txtServerPassword + c.txtAdministratorPassword,
            "");
  EXPECT_FALSE(c.chkFriendlyFire || c.chkSavePasswords);
}

TEST_F(MainWindowTest, PasswordsAreStoredOnlyWhenAskedAndWipedOtherwise) {
  // Runs with saving on and then off, so the second pass also shows that an unticked box clears
  // passwords the first pass stored.
  for (bool save_passwords : {true, false}) {
    ServerSettings& c = window_.controls();
    c.txtAccountPassword = "secret";
    c.txtServerPassword = "club";
    c.txtAdministratorPassword = "boss";
    c.chkSavePasswords = save_passwords;
    c.chkFriendlyFire = true;
    window_.cmdExit_Click();
    EXPECT_EQ(Stored("txtAccountPassword"), save_passwords ? "secret" : "");
    EXPECT_EQ(Stored("txtServerPassword"), save_passwords ? "club" : "");
    EXPECT_EQ(Stored("txtAdministratorPassword"), save_passwords ? "boss" : "");
    EXPECT_EQ(Stored("chkSavePasswords"), save_passwords ? "1" : "0");

    RecordingUi ui;
    // A second window on the same store stands for the program's next run.
    MainWindow next_run(*store_, platform::OwnFolder(), ui);
    next_run.Form_Load();
    EXPECT_EQ(next_run.controls().txtServerPassword, save_passwords ? "club" : "");
    EXPECT_EQ(next_run.controls().chkSavePasswords, save_passwords);
    // Settings other than passwords persist either way.
    EXPECT_TRUE(next_run.controls().chkFriendlyFire);
  }
}

TEST_F(MainWindowTest, ACheckBoxLoadsTickedOnlyFromExactlyOne) {
  // Only "1" ticks a box, so "2" loads unticked and is written back as "0"; the out-of-range port
  // loads as typed.
  ASSERT_TRUE(store_->Write(kApplication, kSection, "chkFriendlyFire", "2").ok());
  ASSERT_TRUE(store_->Write(kApplication, kSection, "txtPort", "123456").ok());
  window_.Form_Load();
  EXPECT_FALSE(window_.controls().chkFriendlyFire);
  EXPECT_EQ(window_.controls().txtPort, "123456");  // the launch judges it, not the load
  window_.Form_QueryUnload();
  EXPECT_EQ(Stored("chkFriendlyFire"), "0");
}

TEST_F(MainWindowTest, ClearAllAsksAndResetsOnlyOnYesWithoutTouchingTheStore) {
  FillIn();
  window_.cmdExit_Click();
  ServerSettings filled = window_.controls();

  // RecordingUi answers No unless told otherwise, so this click only records the question.
  window_.lblClear_Click();
  EXPECT_EQ(ui_.questions, std::vector<std::string>{std::string(kClearAllQuestion)});
  EXPECT_EQ(window_.controls(), filled);

  ui_.answer_yes = true;
  window_.lblClear_Click();
  EXPECT_EQ(window_.controls(), DefaultSettings());
  // Clearing changes only the controls; the store keeps the old map until the next save writes the
  // cleared values.
  EXPECT_EQ(Stored("txtMap"), "DM_Amos.unr");
  window_.cmdExit_Click();
  EXPECT_EQ(Stored("txtMap"), "");
  EXPECT_EQ(Stored("txtAccountName"), "");
}

TEST_F(MainWindowTest, ALaunchSavesAndStartsTheServerWithExactlyTheUrl) {
  FillIn();
  std::optional<PreparedLaunch> launch = window_.cmdLaunch_Click().started;
  ASSERT_TRUE(launch.has_value());
  // No message appears, because the administrator box was filled and no password had to be made.
  EXPECT_TRUE(ui_.messages.empty());
  std::string url =
      "DM_Amos.unr?GameIdx=0?MapName=FBI?NP=6?FF=0?FR=20?TI=0?Game=ZARNMP.ZARNMPGameInfo"
      "?AdminPassword=boss?SN=ZARNServer?Mutator=?GS=1?ServerName=ZARNServer"
      "?GSAlias=operator?GSPassword=secret?IsPrivate=N -port=" +
      port_;
  EXPECT_EQ(ServerUrl(launch->values), url);
  EXPECT_EQ(launch->game_folder, game_.folder());
  // The server receives exactly the URL the launch built, split at its blank.
  EXPECT_EQ(testing_support::RecordedArgs(game_.server()), ReceivedFor(url));
  EXPECT_EQ(Stored("txtMap"), "DM_Amos.unr");
  EXPECT_EQ(Stored("txtAccountName"), "operator");
}

// The earlier tool gave every server whose box was empty the same built-in
// administrator password, readable in the tool itself.
TEST_F(MainWindowTest, AnEmptyAdministratorBoxGetsAPasswordOfThisInstallationMadeOnceAndKept) {
  FillIn();
  window_.controls().txtAdministratorPassword = "";
  // Checks alone make one for their launch, but keep and tell none.
  Actions checks(*store_, platform::OwnFolder());
  checks.settings() = window_.controls();
  PreparedLaunch checked;
  ASSERT_TRUE(checks.CheckLaunch(&checked).done());
  EXPECT_TRUE(checked.administrator_password_made);
  ASSERT_TRUE(checks.Save().done());
  window_.controls().txtMap = "DM_Gone.unr";
  // A launch refused by a check (missing map file) must not keep a made password either.
  EXPECT_EQ(window_.cmdLaunch_Click().kind, Outcome::Kind::kRefused);
  window_.cmdExit_Click();
  EXPECT_EQ(Stored(kMadeAdministratorPasswordKey), "<absent>");
  ui_.messages.clear();

  window_.controls().txtMap = "DM_Amos.unr";
  std::optional<PreparedLaunch> first = window_.cmdLaunch_Click().started;
  ASSERT_TRUE(first.has_value());
  std::string made = first->values.administrator_password;
  EXPECT_EQ(made.size(), 11u);
  EXPECT_NE(made, "kw3pqzrvmtb");
  // The password kept at the first real launch is a new one, not the one made for the earlier
  // check.
  EXPECT_NE(made, checked.values.administrator_password);
  // Told once with an information icon, and stored under its own key while the box stays empty.
  EXPECT_EQ(ui_.messages, std::vector<Message>{AdministratorPasswordMade(made)});
  EXPECT_EQ(AdministratorPasswordMade(made).icon, Icon::kInformation);
  EXPECT_EQ(Stored(kMadeAdministratorPasswordKey), made);
  EXPECT_EQ(Stored("txtAdministratorPassword"), "");  // the box stays empty

  // Kept across launches, told once; what the operator types takes its place.
  for (std::string typed : {"", "chief", ""}) {
    RecordingUi ui;
    // Each pass is a fresh run. An empty box reuses the kept password without telling it again; a
    // typed one is used instead and leaves the kept one in place.
    MainWindow next_run(*store_, platform::OwnFolder(), ui);
    next_run.Form_Load();
    EXPECT_EQ(next_run.controls().txtAdministratorPassword, "");
    next_run.controls().txtAdministratorPassword = typed;
    next_run.controls().txtAccountPassword = "secret";  // passwords are not saved
    std::optional<PreparedLaunch> again = next_run.cmdLaunch_Click().started;
    ASSERT_TRUE(again.has_value()) << ui.messages.front().text;
    EXPECT_EQ(again->values.administrator_password, typed.empty() ? made : typed);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Stored(kMadeAdministratorPasswordKey), made);
  }

  // Another installation gets another one.
  testing_support::SettingsSandbox other_installation(std::string{kApplication});
  // In a fresh settings sandbox the game folder has to be stored again before a launch can pass.
  game_.StoreAsGameFolder(*store_);
  RecordingUi ui;
  MainWindow other(*store_, platform::OwnFolder(), ui);
  other.Form_Load();
  FillIn(other.controls());
  other.controls().txtAdministratorPassword = "";
  std::optional<PreparedLaunch> elsewhere = other.cmdLaunch_Click().started;
  ASSERT_TRUE(elsewhere.has_value());
  EXPECT_EQ(elsewhere->values.administrator_password.size(), 11u);
  // The other installation gets its own 11-character password.
  EXPECT_NE(elsewhere->values.administrator_password, made);
}

TEST_F(MainWindowTest, APortThatAnotherProgramHoldsIsRefusedWithNothingSavedOrStarted) {
  FillIn();
  // Holds a UDP port for the test's duration, so the system's port check sees it taken.
  testing_support::HeldUdpPort held;
  ASSERT_NE(held.port(), 0);
  window_.controls().txtPort = std::to_string(held.port());
  LaunchOutcome refused = window_.cmdLaunch_Click();
  EXPECT_EQ(refused.kind, Outcome::Kind::kRefused);
  EXPECT_EQ(ui_.messages, std::vector<Message>{PortInUse(held.port())});
  // Nothing was saved and no .args file was written, so the server never started.
  EXPECT_EQ(Stored("txtAccountName"), "<absent>");
  EXPECT_FALSE(platform::FileExist(game_.server().string() + ".args"));
}

TEST_F(MainWindowTest, TheLaunchValuesCarryWhatTheBoxesHold) {
  // An unofficial map file for the short-name case below.
  game_.Add("\\Maps\\x.unr");
  struct Case {
    std::string name;
    std::function<void(ServerSettings&)> type;
    std::vector<std::string> url_parts;
    std::function<void(const ServerSettings&)> shown = [](const ServerSettings&) {};
  };
  // Each case types one change over FillIn's values and lists substrings the URL must contain.
  // shown checks how the check tidied the boxes; for example, "a b?c=d" becomes "a_b_c_d".
  for (const Case& c : std::vector<Case>{
           {"players as typed",
            [](ServerSettings& s) { s.txtNumberOfPlayers = "06"; },
            {"?NP=06?"}},
           {"empty time", [](ServerSettings& s) { s.txtTimeLimit = ""; }, {"?TI=0?"}},
           {"time 00",
            [](ServerSettings& s) { s.txtTimeLimit = "00"; },
            {"?TI=0?"},
            [](const ServerSettings& s) { EXPECT_EQ(s.txtTimeLimit, "0"); }},
           {"blanks in the title",
            [](ServerSettings& s) { s.txtServerName = "a b?c=d"; },
            {"?SN=a_b_c_d?Mutator=", "?ServerName=a_b_c_d?GSAlias="},
            [](const ServerSettings& s) { EXPECT_EQ(s.txtServerName, "a_b_c_d"); }},
           {"title of three blanks",
            [](ServerSettings& s) { s.txtServerName = "   "; },
            {"?SN=___?"}},
           {"tab, quotes and control characters in the title",
            [](ServerSettings& s) { s.txtServerName = "\"a\tb\x01\n\x7f\""; },
            {"?SN=_a_b____?Mutator=", "?ServerName=_a_b____?GSAlias="},
            [](const ServerSettings& s) { EXPECT_EQ(s.txtServerName, "_a_b____"); }},
           {"own administrator password",
            [](ServerSettings& s) { s.txtAdministratorPassword = "chief"; },
            {"?AdminPassword=chief?SN="}},
           {"server password twice",
            [](ServerSettings& s) { s.txtServerPassword = "club"; },
            {"?AdminPassword=boss?Password=club?SN=",
             "?IsPrivate=Y?GamePassword=club -port=" + port_}},
           {"no mutator",
            [](ServerSettings& s) { s.txtMode = "Team Deathmatch"; },
            {"?GameIdx=1?", "?Mutator=?GS=1?ServerName="}},
           {"friendly fire", [](ServerSettings& s) { s.chkFriendlyFire = true; }, {"?FF=1?"}},
           {"sabotage docks",
            [](ServerSettings& s) {
              s.txtMode = "Sabotage";
              s.txtMap = "DM_USA2_demo.unr";
            },
            {"SB_USA2.unr?GameIdx=4?MapName=Docks?"},
            [](const ServerSettings& s) { EXPECT_EQ(s.txtMap, "SB_USA2.unr"); }},
           {"deathmatch docks",
            [](ServerSettings& s) { s.txtMap = "SB_USA2.unr"; },
            {"DM_USA2_demo.unr?GameIdx=0?MapName=Docks?"},
            [](const ServerSettings& s) { EXPECT_EQ(s.txtMap, "DM_USA2_demo.unr"); }},
           {"official map in another case",
            [](ServerSettings& s) { s.txtMap = "dm_amos.unr"; },
            {"dm_amos.unr?GameIdx=0?MapName=amos_*?"}},
           {"unofficial map with a short name",
            [](ServerSettings& s) { s.txtMap = "x.unr"; },
            {"x.unr?GameIdx=0?MapName=_*?"}},
       }) {
    // A fresh Actions per case, loaded from the store, so no case sees another case's tidying.
    Actions actions(*store_, platform::OwnFolder());
    ASSERT_TRUE(actions.Load().done());
    FillIn(actions.settings());
    c.type(actions.settings());
    PreparedLaunch launch;
    Outcome checked = actions.CheckLaunch(&launch);
    ASSERT_TRUE(checked.done()) << c.name << ": " << checked.messages.front().text;
    std::string url = ServerUrl(launch.values);
    for (const std::string& part : c.url_parts) {
      EXPECT_NE(url.find(part), std::string::npos) << c.name << ": " << url;
    }
    c.shown(actions.settings());
  }
  // CheckLaunch never saves, across all the cases above.
  EXPECT_EQ(Stored("txtMap"), "<absent>");  // checks alone save nothing
}

TEST_F(MainWindowTest, OnlyTheFirstFailingStepReportsAndNothingIsSaved) {
  struct Case {
    std::string name;
    std::function<void(ServerSettings&)> type;
    Message expected;
  };
  // Points at the current case's game. The no_file lambdas capture this variable by reference and
  // read it only when the case runs, after it is set below.
  const SampleGame* game = nullptr;  // each case's own
  auto no_file = [&game](const char* relative) {
    return [&game, relative](ServerSettings&) { game->Remove(relative); };
  };
  // Cases that change two boxes fix which check runs first: players before points, and port before
  // title. An unsafe server password comes before the map checks, and the map checks come before
  // the mode catalogue.
  for (const Case& c : std::vector<Case>{
           {"game missing", no_file("\\System\\ZARN.exe"), kInvalidGameFolder},
           {"patch missing", no_file("\\Server\\ucc.exe"), kPatchMissing},
           {"players", [](ServerSettings& s) { s.txtNumberOfPlayers = "0"; }, kInvalidPlayers},
           {"players before points",
            [](ServerSettings& s) {
              s.txtNumberOfPlayers = "21";
              s.txtPointsLimit = "9";
            },
            kInvalidPlayers},
           {"points", [](ServerSettings& s) { s.txtPointsLimit = "501"; }, kInvalidPoints},
           {"port before title",
            [](ServerSettings& s) {
              s.txtPort = "65536";
              s.txtServerName = "";
            },
            kInvalidPort},
           {"title", [](ServerSettings& s) { s.txtServerName = ""; }, kInvalidTitle},
           {"time", [](ServerSettings& s) { s.txtTimeLimit = "61"; }, kInvalidTime},
           {"account name", [](ServerSettings& s) { s.txtAccountName = ""; }, kInvalidAccountName},
           {"account name with a blank", [](ServerSettings& s) { s.txtAccountName = "a b"; },
            kUnsafeAccountName},
           {"account name with a quote", [](ServerSettings& s) { s.txtAccountName = "a\"b"; },
            kUnsafeAccountName},
           {"account name with a control character",
            [](ServerSettings& s) { s.txtAccountName = "a\x01b"; }, kUnsafeAccountName},
           {"account password", [](ServerSettings& s) { s.txtAccountPassword = ""; },
            kInvalidAccountPassword},
           {"account password injecting",
            [](ServerSettings& s) { s.txtAccountPassword = "x?Mutator=Evil"; },
            kUnsafeAccountPassword},
           {"account password with an escape",
            [](ServerSettings& s) { s.txtAccountPassword = "pw\x1b[2J"; }, kUnsafeAccountPassword},
           {"server password with a blank",
            [](ServerSettings& s) { s.txtServerPassword = "club house"; }, kUnsafeServerPassword},
           {"unsafe server password before the map",
            [](ServerSettings& s) {
              s.txtServerPassword = "a\tb";
              s.txtMap = "";
            },
            kUnsafeServerPassword},
           {"server password with a delete",
            [](ServerSettings& s) { s.txtServerPassword = "club\x7f"; }, kUnsafeServerPassword},
           {"administrator password turning public",
            [](ServerSettings& s) { s.txtAdministratorPassword = "x?IsPrivate=N"; },
            kUnsafeAdministratorPassword},
           {"administrator password with a line break",
            [](ServerSettings& s) { s.txtAdministratorPassword = "boss\r"; },
            kUnsafeAdministratorPassword},
           {"no map", [](ServerSettings& s) { s.txtMap = ""; }, kNoMap},
           {"unsafe server password before the map file name",
            [](ServerSettings& s) {
              s.txtServerPassword = "a b";
              s.txtMap = "-x.unr";
            },
            kUnsafeServerPassword},
           {"map file name before the file",
            [](ServerSettings& s) { s.txtMap = "My Gone Map.unr"; }, kUnsafeMapFile},
           {"map file missing", [](ServerSettings& s) { s.txtMap = "DM_Gone.unr"; },
            kMapFileMissing},
           {"mode refused by the map", [](ServerSettings& s) { s.txtMode = "Capture the Flag"; },
            kModeNotForMap},
           {"mode not in the catalogue", [](ServerSettings& s) { s.txtMode = "deathmatch"; },
            kInvalidGameType},
           {"unknown mode only after the map checks",
            [](ServerSettings& s) {
              s.txtMode = "My Mode";
              s.txtMap = "";
            },
            kNoMap},
       }) {
    // A fresh game per case, since some cases delete its files.
    SampleGame fresh_game;
    game = &fresh_game;
    fresh_game.StoreAsGameFolder(*store_);
    RecordingUi ui;
    MainWindow window(*store_, platform::OwnFolder(), ui);
    window.Form_Load();
    FillIn(window.controls());
    c.type(window.controls());
    // Only the first failing check's message is shown, the store gets no map, and the server
    // writes no .args file.
    EXPECT_FALSE(window.cmdLaunch_Click().started.has_value()) << c.name;
    EXPECT_EQ(ui.messages, std::vector<Message>{c.expected}) << c.name;
    EXPECT_EQ(Stored("txtMap"), "<absent>") << c.name;
    EXPECT_FALSE(platform::FileExist(fresh_game.server().string() + ".args")) << c.name;
  }
}

TEST_F(MainWindowTest, AMapFileNameTheUrlCannotCarryIsRefusedBeforeAnythingIsSaved) {
  struct Case {
    std::string map;
    bool accepted;
  };
  // Refused names carry a blank, tab, quote or '?', or begin with '-'. The other punctuation shown
  // is accepted and passed through verbatim.
  for (const Case& c : std::vector<Case>{
           {"My Map.unr", false},
           {"DM_My\tMap.unr", false},
           {"DM_\"Map\".unr", false},
           {"DM_x?Mutator=y.unr", false},
           {"DM-x -port=1.unr", false},
           {"-DM_x.unr", false},
           {"-port=1.unr", false},
           {"DM-x.unr", true},
           {"DM_x-1.unr", true},
           {"DM_a=b;&'$(1)[2]%x%.unr", true},
       }) {
    SampleGame game;
    game.StoreAsGameFolder(*store_);
    game.Add("\\Maps\\" + c.map);
    RecordingUi ui;
    MainWindow window(*store_, platform::OwnFolder(), ui);
    window.Form_Load();
    FillIn(window.controls());
    window.controls().txtMap = c.map;
    std::optional<PreparedLaunch> launch = window.cmdLaunch_Click().started;
    if (!c.accepted) {
      EXPECT_FALSE(launch.has_value()) << c.map;
      EXPECT_EQ(ui.messages, std::vector<Message>{kUnsafeMapFile}) << c.map;
      EXPECT_EQ(Stored("txtMap"), "<absent>") << c.map;
      EXPECT_FALSE(platform::FileExist(game.server().string() + ".args")) << c.map;
      continue;
    }
    ASSERT_TRUE(launch.has_value()) << c.map << ": " << ui.messages.front().text;
    std::string url = ServerUrl(launch->values);
    // Accepted names appear unchanged at the head of the URL and in what the server received.
    EXPECT_TRUE(url.starts_with(c.map + "?GameIdx=0?")) << url;
    EXPECT_EQ(testing_support::RecordedArgs(game.server()), ReceivedFor(url)) << c.map;
  }
}

TEST_F(MainWindowTest, TidiedBoxesSurviveALaterRefusalAndAreSavedOnExit) {
  FillIn();
  ServerSettings& c = window_.controls();
  c.txtMode = "Sabotage";
  c.txtMap = "DM_USA2_demo.unr";
  c.txtServerName = "my server";
  c.txtTimeLimit = "00";
  c.txtAccountName = "";
  // The mode and map swap, the blank in the title and the "00" time are all tidied before the
  // account name check refuses.
  EXPECT_FALSE(window_.cmdLaunch_Click().started.has_value());
  EXPECT_EQ(ui_.messages, std::vector<Message>{kInvalidAccountName});
  EXPECT_EQ(c.txtMap, "SB_USA2.unr");
  EXPECT_EQ(c.txtServerName, "my_server");
  EXPECT_EQ(c.txtTimeLimit, "0");
  EXPECT_EQ(Stored("txtMap"), "<absent>");
  // Exit saves the tidied values even though the launch was refused.
  window_.cmdExit_Click();
  EXPECT_EQ(Stored("txtMap"), "SB_USA2.unr");
  EXPECT_EQ(Stored("txtServerName"), "my_server");
}

TEST_F(MainWindowTest, AFailedServerStartIsReportedWithTheSettingsSaved) {
  FillIn();
  // Without this file the start fails after the save, so the one message comes from the start and
  // the map is stored.
  game_.Remove("\\System\\ucc.exe");
  LaunchOutcome outcome = window_.cmdLaunch_Click();
  EXPECT_EQ(outcome.kind, Outcome::Kind::kSavedNotStarted);
  EXPECT_FALSE(outcome.started.has_value());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].icon, Icon::kCritical);
  EXPECT_TRUE(ui_.messages[0].text.starts_with("Starting the dedicated server failed.\n"))
      << ui_.messages[0].text;
  EXPECT_EQ(Stored("txtMap"), "DM_Amos.unr");
}

TEST_F(MainWindowTest, ASaveTheStoreRefusesIsReportedAndWritesNoKey) {
  window_.controls().txtServerName = "New title";
  // A line break in one value makes the store refuse the whole save, so even the valid new title
  // is not written.
  window_.controls().txtAccountName = "two\nlines";
  window_.cmdExit_Click();
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.messages[0].text.starts_with("Saving the settings failed.\n"));
  EXPECT_EQ(Stored("txtServerName"), "<absent>");
}

TEST_F(MainWindowTest, AStartedServerWhoseSaveFailsIsReportedAsStarted) {
  // Wraps the sandbox store so saves fail, letting the launch start the server with nothing saved.
  StoreThatCannotSave store(*store_);
  MainWindow window(store, platform::OwnFolder(), ui_);
  window.Form_Load();
  FillIn(window.controls());
  LaunchOutcome outcome = window.cmdLaunch_Click();
  ASSERT_TRUE(outcome.started.has_value());
  EXPECT_EQ(outcome.kind, Outcome::Kind::kStartedNotSaved);
  EXPECT_NE(testing_support::RecordedArgs(game_.server()), "(not started)");
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_TRUE(ui_.messages[0].text.starts_with("Saving the settings failed.\n"));
  EXPECT_EQ(Stored("txtMap"), "<absent>");
}

TEST_F(MainWindowTest, TheMapDialogNeedsAValidGameFolderTheModeDialogNothing) {
  // Choosing "Winslow Bank" and OK sets the map box to DM_Banque.unr.
  ui_.on_map_dialog = [](MapDialog& dialog) {
    dialog.lstOfficial().Select("Winslow Bank");
    dialog.cmdOk_Click();
  };
  ui_.on_mode_dialog = [](ModeDialog& dialog) {
    dialog.filModes().Select("Team Power Up");
    dialog.cmdOk_Click();
  };
  // With the game gone, the map dialog refuses before showing, while the mode dialog opens anyway.
  game_.Remove("\\System\\ZARN.exe");
  window_.cmdBrowseMaps_Click();
  EXPECT_EQ(ui_.messages, std::vector<Message>{kInvalidGameFolder});
  EXPECT_EQ(ui_.dialogs_shown, 0);
  window_.cmdMode_Click();
  EXPECT_EQ(window_.controls().txtMode, "Team Power Up");

  game_.Add("\\System\\ZARN.exe");
  window_.cmdBrowseMaps_Click();
  EXPECT_EQ(window_.controls().txtMap, "DM_Banque.unr");
}

TEST_F(MainWindowTest, CancelledDialogsChangeNothing) {
  // The handlers select but never click OK, so each dialog closes as cancelled.
  ui_.on_map_dialog = [](MapDialog& dialog) { dialog.lstOfficial().Select("XX"); };
  ui_.on_mode_dialog = [](ModeDialog& dialog) { dialog.filModes().Select("Sabotage"); };
  ui_.on_path_dialog = [](PathDialog& dialog) { dialog.txtPath() = "elsewhere"; };
  window_.cmdBrowseMaps_Click();
  window_.cmdMode_Click();
  window_.cmdSetPath_Click();
  EXPECT_EQ(window_.controls(), DefaultSettings());
  // The folder typed in the path dialog is discarded too.
  EXPECT_EQ(GetPathOfZarn(*store_), game_.folder());
  EXPECT_EQ(ui_.dialogs_shown, 3);
}

TEST_F(MainWindowTest, TheMapManagerStartsWithoutArgumentsOrIsReported) {
  std::filesystem::path manager = game_.File("\\Maps\\mapinstaller.exe");
  // Before any manager program is installed, the start fails and is reported.
  window_.cmdManage_Click();
  EXPECT_EQ(ui_.messages, std::vector<Message>{kMapManagerFailed});
  // For each installation folder the manager is installed as a recorder, and it must be run with
  // no arguments.
  for (const std::string& folder : testing_support::InstallationFolders()) {
    SampleGame game(folder);
    game.StoreAsGameFolder(*store_);
    manager = game.File("\\Maps\\mapinstaller.exe");
    testing_support::InstallRecordArgs(manager);
    window_.cmdManage_Click();
    EXPECT_EQ(testing_support::RecordedArgs(manager), "") << folder;
#ifdef _WIN32
    // On Windows the recorded command line is only the quoted program path under the game folder,
    // with the "maps\mapinstaller.exe" part in lower case.
    EXPECT_EQ(testing_support::ReadFile(manager.string() + ".cmdline"),
              "\"" + game.folder() + "\\maps\\mapinstaller.exe\"");
#endif
  }
  // Only the first, uninstalled attempt reported anything.
  EXPECT_EQ(ui_.messages.size(), 1u);
}

}  // namespace
}  // namespace hostdeck
