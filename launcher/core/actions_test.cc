/*
 * Tests Actions against a per-user settings store inside a SettingsSandbox, with a SampleGame
 * stored as the game folder by the fixture's constructor. Launch is driven by two callbacks: one
 * plays the server start and returns a chosen Outcome, and the other collects each Message told.
 * The tests compare what was told before the start, the LaunchOutcome's kind and messages, and
 * what reached the store. Map choice is checked through ChooseOfficialMap and ChooseUnofficialMap,
 * with and without a patch map file in the game folder.
 */
#include "launcher/core/actions.h"

#include <gtest/gtest.h>

#include <vector>

#include "launcher/core/stored_settings.h"
#include "launcher/test_support/sample_game.h"
#include "launcher/test_support/store_that_cannot_save.h"
#include "platform/own_folder.h"
#include "testing/settings_sandbox.h"
#include "testing/udp_socket.h"

namespace hostdeck {
namespace {

// Members are built in declaration order, so the sandbox exists before store_ is opened. The
// constructor body stores the game folder only after all three members exist.
class ActionsTest : public ::testing::Test {
 protected:
  ActionsTest() { game_.StoreAsGameFolder(*store_); }

  // "<absent>" marks a key never written, which the refused-launch test checks for txtAccountName.
  std::string Stored(std::string_view key) const {
    return store_->Read(kApplication, kSection, key, "<absent>");
  }

  testing_support::SettingsSandbox sandbox_{"LaunchdeckByKestrin"};
  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
  SampleGame game_;
};

// The window shows what comes before the start in message boxes that the
// server waits for, and a foreground run may last months: both must be told
// before the start, not with the outcome.
TEST_F(ActionsTest, ALaunchTellsWhatComesBeforeTheStartAndSaysWhatCameOfIt) {
  // Built over the fixture's store and used as the store whose saves fail; with the two start
  // outcomes it gives all four cases of saved or not by started or not.
  StoreThatCannotSave cannot_save(*store_);
  struct Case {
    std::string name;
    platform::SettingsStore& store;
    Outcome start;
    Outcome::Kind kind;
    std::vector<std::string> told_before_start;  // the texts' beginnings
    std::vector<Message> messages;
    // stored_account is what the store holds after the case. The cases share one store, so a
    // failed save leaves the previous case's account: case "b" finds "a", and case "d" finds "c".
    std::string typed_account, stored_account;
  };
  const Outcome started = Outcome::Done("process 1");
  const Outcome not_started = Outcome::Failed({"no owner", Icon::kCritical});
  // Both messages make up the failure, and the expected ServerStartFailed text joins them with a
  // newline as "first\nsecond".
  Outcome refused_twice = Outcome::Refused({"first", Icon::kCritical});
  refused_twice.messages.push_back({"second", Icon::kWarning});
  // The password made by the first launch is kept and told only then.
  for (const Case& c : std::vector<Case>{
           {"started and saved",
            *store_,
            started,
            Outcome::Kind::kDone,
            {"The administrator password box is empty"},
            {},
            "a",
            "a"},
           {"started, not saved",
            cannot_save,
            started,
            Outcome::Kind::kStartedNotSaved,
            {"Saving the settings failed.\n"},
            {},
            "b",
            "a"},
           {"saved, not started",
            *store_,
            refused_twice,
            Outcome::Kind::kSavedNotStarted,
            {},
            {ServerStartFailed("first\nsecond")},
            "c",
            "c"},
           {"neither saved nor started",
            cannot_save,
            not_started,
            Outcome::Kind::kFailed,
            {"Saving the settings failed.\n"},
            {ServerStartFailed("no owner")},
            "d",
            "c"},
       }) {
    // Each case builds a fresh Actions on its own store, so Load reads whatever earlier cases
    // saved there.
    Actions actions(c.store, platform::OwnFolder());
    ASSERT_TRUE(actions.Load().done()) << c.name;
    ServerSettings& s = actions.settings();
    s.txtMap = "DM_Amos.unr";
    s.txtAccountName = c.typed_account;
    s.txtAccountPassword = "secret";
    // FreeUdpPort gives each case a port that was free when it was chosen.
    s.txtPort = std::to_string(testing_support::FreeUdpPort());
    std::vector<Message> told;
    std::vector<std::string> told_at_start;
    int starts = 0;
    LaunchOutcome outcome = actions.Launch(
        [&](const PreparedLaunch& launch) {
          ++starts;
          // Snapshots what was told by the time the start runs; comparing told with told_at_start
          // afterwards shows that nothing was told after the start.
          for (const Message& message : told) told_at_start.push_back(message.text);
          // The prepared launch must carry the account typed for this case.
          EXPECT_EQ(launch.values.account_name, s.txtAccountName) << c.name;
          return c.start;
        },
        [&](const Message& message) { told.push_back(message); });
    EXPECT_EQ(starts, 1) << c.name;
    EXPECT_EQ(outcome.kind, c.kind) << c.name;
    EXPECT_EQ(outcome.messages, c.messages) << c.name;
    EXPECT_EQ(outcome.report, "") << c.name;
    // started holds a value exactly when the start returned a done Outcome, whether or not the
    // save worked.
    EXPECT_EQ(outcome.started.has_value(), c.start.done()) << c.name;
    ASSERT_EQ(told_at_start.size(), c.told_before_start.size()) << c.name;
    for (size_t i = 0; i < told_at_start.size(); ++i) {
      // Only beginnings are compared, since the told texts run on past the prefixes in the table.
      EXPECT_TRUE(told_at_start[i].starts_with(c.told_before_start[i])) << told_at_start[i];
    }
    EXPECT_EQ(told.size(), told_at_start.size()) << "nothing told after the start";
    EXPECT_EQ(Stored("txtAccountName"), c.stored_account) << c.name;
  }
}

// A password with a line break is refused before either callback runs, and nothing is saved, so
// txtAccountName stays absent in the store.
TEST_F(ActionsTest, ARefusedLaunchTellsNothingAndStartsNothing) {
  Actions actions(*store_, platform::OwnFolder());
  ASSERT_TRUE(actions.Load().done());
  actions.settings().txtMap = "DM_Amos.unr";
  actions.settings().txtAccountName = "op";
  actions.settings().txtAccountPassword = "line\nbreak";
  int starts = 0;
  int told = 0;
  LaunchOutcome outcome = actions.Launch(
      [&](const PreparedLaunch&) {
        ++starts;
        return Outcome::Done();
      },
      [&](const Message&) { ++told; });
  EXPECT_EQ(outcome.kind, Outcome::Kind::kRefused);
  EXPECT_EQ(outcome.messages, std::vector<Message>{kUnsafeAccountPassword});
  EXPECT_FALSE(outcome.started.has_value());
  EXPECT_EQ(starts + told, 0);
  EXPECT_EQ(Stored("txtAccountName"), "<absent>");
}

// hostdeck-cli once chose through the window's dialogs, where an unofficial
// map asked for without the patch maps fell through to the official list.
TEST_F(ActionsTest, MapsAreChosenOnlyAsTheDialogOffersThem) {
  struct Case {
    bool patch_maps;
    bool official;
    std::string choice;
    std::string chosen;  // empty: refused
  };
  // Official choices are names matched with case to a map file: "FBI" gives DM_Amos.unr, "fbi" is
  // refused, and the SPADS entry needs the patch map. Unofficial choices must match a file's case
  // exactly and are refused without the patch maps. An official map's file is refused as an
  // unofficial choice.
  for (const Case& c : std::vector<Case>{
           {true, true, "SPADS 2 (ZARN 1.4)", "DM_Spads.unr"},
           {false, true, "SPADS 2 (ZARN 1.4)", ""},
           {false, true, "FBI", "DM_Amos.unr"},
           {true, true, "fbi", ""},
           {true, false, "DM-Arena.unr", "DM-Arena.unr"},
           {true, false, "dm-arena.unr", ""},
           {true, false, "DM_Amos.unr", ""},
           {false, false, "DM-Arena.unr", ""},
           {false, false, "FBI", ""},
       }) {
    // A fresh game folder for each case, since an earlier case may have removed a file from it.
    SampleGame game;
    game.StoreAsGameFolder(*store_);
    // Removing dm_spads.unr is how a case goes without the patch maps.
    if (!c.patch_maps) game.Remove("\\Maps\\dm_spads.unr");
    Actions actions(*store_, platform::OwnFolder());
    Outcome outcome =
        c.official ? actions.ChooseOfficialMap(c.choice) : actions.ChooseUnofficialMap(c.choice);
    EXPECT_EQ(outcome.done(), !c.chosen.empty()) << c.choice;
    EXPECT_EQ(outcome.messages,
              c.chosen.empty() ? std::vector<Message>{kNoMapSelected} : std::vector<Message>{})
        << c.choice;
    // This Actions was never loaded, so a refused choice leaves txtMap empty.
    EXPECT_EQ(actions.settings().txtMap, c.chosen) << c.choice;
  }
}

}  // namespace
}  // namespace hostdeck
