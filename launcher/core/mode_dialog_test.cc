/*
 * Tests the mode dialog against the Modes folder beside the program and against temporary folders.
 * Settings go through a sandboxed store, and a recording UI catches the messages.
 */
#include "launcher/core/mode_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "launcher/core/actions.h"
#include "launcher/core/game_modes.h"
#include "launcher/test_support/recording_ui.h"
#include "platform/files.h"
#include "platform/own_folder.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"

namespace hostdeck {
namespace {

class ModeDialogTest : public ::testing::Test {
 protected:
  // Declared before store_, so it is constructed first and destroyed last.
  testing_support::SettingsSandbox sandbox_{"LaunchdeckByKestrin"};
  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
  RecordingUi ui_;
};

TEST_F(ModeDialogTest, TheBuiltModesFolderListsTheCatalogueAlphabetically) {
  Actions actions(*store_, platform::OwnFolder());
  ModeDialog dialog(actions, ui_);
  dialog.Form_Load();
  std::vector<std::string> expected;
  for (const GameMode& mode : kGameModes) expected.emplace_back(mode.name);
  EXPECT_EQ(dialog.filModes().names(), expected);  // the catalogue's own order is alphabetical
}

TEST_F(ModeDialogTest, NamesWithADotAreNotListedAndUnknownNamesAreOffered) {
  testing_support::TempDir own;
  // readme.txt has a dot and is left out. The other three are listed sorted, although My Mode is
  // in no catalogue.
  for (const char* name : {"Team Power Up", "Deathmatch", "readme.txt", "My Mode"}) {
    testing_support::WriteFile(own.path() / "Modes" / name, "");
  }
  Actions actions(*store_, own.str());
  ModeDialog dialog(actions, ui_);
  dialog.Form_Load();
  EXPECT_EQ(dialog.filModes().names(),
            (std::vector<std::string>{"Deathmatch", "My Mode", "Team Power Up"}));
}

TEST_F(ModeDialogTest, OkNeedsASelection) {
  Actions actions(*store_, platform::OwnFolder());
  ModeDialog dialog(actions, ui_);
  dialog.Form_Load();
  EXPECT_FALSE(dialog.cmdOk_Click());
  // The refused OK leaves the mode box at its starting value, Deathmatch, and shows exactly one
  // warning.
  EXPECT_EQ(actions.settings().txtMode, "Deathmatch");
  EXPECT_EQ(ui_.messages, std::vector<Message>{kNoModeSelected});

  // Selecting a listed name makes the same click succeed and store that name.
  dialog.filModes().Select("Team Power Up");
  EXPECT_TRUE(dialog.cmdOk_Click());
  EXPECT_EQ(actions.settings().txtMode, "Team Power Up");
}

TEST_F(ModeDialogTest, AMissingFolderLeavesTheDialogUsable) {
  testing_support::TempDir own;
  Actions actions(*store_, own.str());
  ModeDialog dialog(actions, ui_);
  dialog.Form_Load();
  // Without a Modes folder the list is empty rather than an error, and OK then fails like any
  // empty selection.
  EXPECT_TRUE(dialog.filModes().names().empty());
  EXPECT_FALSE(dialog.cmdOk_Click());
}

}  // namespace
}  // namespace hostdeck
