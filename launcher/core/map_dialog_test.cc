/*
 * Runs MapDialog against a sample game stored as the game folder in a sandboxed settings store.
 * Open builds fresh Actions and a dialog over a chosen own folder and runs Form_Load, and Chosen
 * reads the main window's map box from those Actions. The tests cover the built MapList, both
 * lists with and without the patch map, what OK chooses or warns for each selection, switching
 * lists, and missing folders.
 */
#include "launcher/core/map_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "launcher/core/actions.h"
#include "launcher/core/official_maps.h"
#include "launcher/test_support/recording_ui.h"
#include "launcher/test_support/sample_game.h"
#include "platform/files.h"
#include "platform/own_folder.h"
#include "testing/settings_sandbox.h"

namespace hostdeck {
namespace {

class MapDialogTest : public ::testing::Test {
 protected:
  MapDialogTest() { game_.StoreAsGameFolder(*store_); }

  // The dialog over the MapList folder that the build puts beside the programs.
  MapDialog& Open(const std::string& own_folder = platform::OwnFolder()) {
    // Each Open replaces actions_, so Chosen afterwards reads the map box of the newest dialog
    // only.
    actions_ = std::make_unique<Actions>(*store_, own_folder);
    dialog_ = std::make_unique<MapDialog>(*actions_, ui_);
    dialog_->Form_Load();
    return *dialog_;
  }
  // The map box of the main window that the dialog chooses for.
  const std::string& Chosen() const { return actions_->settings().txtMap; }

  // Declared before store_, so the sandbox exists when the store is made; members are built in
  // declaration order.
  testing_support::SettingsSandbox sandbox_{"LaunchdeckByKestrin"};
  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
  SampleGame game_;
  RecordingUi ui_;
  std::unique_ptr<Actions> actions_;
  std::unique_ptr<MapDialog> dialog_;
};

TEST_F(MapDialogTest, TheBuiltMapListHoldsOneFilePerOfficialMap) {
  std::vector<std::string> names =
      platform::FileNamesIn(platform::OwnFolder() + platform::NativeRelativePath("\\MapList"));
  std::vector<std::string> expected;
  for (const OfficialMap& map : kOfficialMaps) expected.emplace_back(map.display_name);
  // Both sides are sorted, so neither the folder's listing order nor the order of kOfficialMaps
  // matters.
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST_F(MapDialogTest, WithThePatchMapsEverythingIsOfferedUnofficialGreyedUntilChosen) {
  MapDialog& dialog = Open();
  // With the patch map present 24 names are listed; without it the next test expects 21, the three
  // patch names being dropped.
  EXPECT_EQ(dialog.lstOfficial().names().size(), 24u);
  EXPECT_EQ(dialog.lstOfficial().names().front(), "AFM-10");
  EXPECT_EQ(dialog.lstOfficial().names().back(), "XX");
  EXPECT_TRUE(dialog.optOfficial());
  EXPECT_TRUE(dialog.optUnofficial_enabled());
  EXPECT_TRUE(dialog.lstOfficial().enabled());
  EXPECT_FALSE(dialog.filUnofficial().enabled());
  EXPECT_EQ(dialog.filUnofficial().names(),
            (std::vector<std::string>{"CTF_Bridge.unr", "DM-Arena.unr"}));
}

TEST_F(MapDialogTest, WithoutThePatchMapsOnlyTheGamesOwnAreOffered) {
  // Removing this one file disables the unofficial option and leaves its list empty.
  game_.Remove("\\Maps\\dm_spads.unr");
  MapDialog& dialog = Open();
  const std::vector<std::string>& names = dialog.lstOfficial().names();
  EXPECT_EQ(names.size(), 21u);
  for (const char* patch :
       {"Lost Temple (ZARN 1.4)", "Platform 03 (ZARN 1.4)", "SPADS 2 (ZARN 1.4)"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), patch), 0) << patch;
  }
  EXPECT_FALSE(dialog.optUnofficial_enabled());
  EXPECT_TRUE(dialog.filUnofficial().names().empty());
}

TEST_F(MapDialogTest, OkGivesTheFileOfTheSelectedEntryOrWarns) {
  testing_support::TempDir own;
  for (const char* name : {"XX", "SPADS 2 (ZARN 1.4)", "Winslow Bank", "winslow bank"}) {
    // An own folder whose MapList holds just these four empty files, two of them differing only in
    // case.
    testing_support::WriteFile(own.path() / "MapList" / name, "");
  }
  struct Case {
    std::string selected;  // empty: nothing selected
    std::string chosen;    // empty: the warning
  };
  // Each case opens a fresh dialog. A selection naming no official map in exact case gives the
  // warning, so "winslow bank" is refused although a file of that name exists, and so is an empty
  // selection.
  for (const Case& c : std::vector<Case>{{"XX", "CTF_Sanc.unr"},
                                         {"SPADS 2 (ZARN 1.4)", "DM_Spads.unr"},
                                         {"Winslow Bank", "DM_Banque.unr"},
                                         {"winslow bank", ""},
                                         {"", ""}}) {
    // ui_ outlives the loop, so its messages are cleared for each case.
    ui_.messages.clear();
    MapDialog& dialog = Open(own.str());
    dialog.lstOfficial().Select(c.selected);
    EXPECT_EQ(dialog.cmdOk_Click(), !c.chosen.empty()) << c.selected;
    EXPECT_EQ(Chosen(), c.chosen);
    EXPECT_EQ(ui_.messages,
              c.chosen.empty() ? std::vector<Message>{kNoMapSelected} : std::vector<Message>{})
        << c.selected;
  }
}

TEST_F(MapDialogTest, UnofficialMapsAreChosenByFileAndTheOfficialSelectionSurvivesSwitching) {
  MapDialog& dialog = Open();
  dialog.lstOfficial().Select("XX");
  dialog.optUnofficial_Click();
  EXPECT_FALSE(dialog.lstOfficial().enabled());
  EXPECT_TRUE(dialog.filUnofficial().enabled());
  dialog.filUnofficial().Select("DM-Arena.unr");
  dialog.optOfficial_Click();
  EXPECT_EQ(dialog.lstOfficial().selected_name(), "XX");
  ASSERT_TRUE(dialog.cmdOk_Click());
  EXPECT_EQ(Chosen(), "CTF_Sanc.unr");

  MapDialog& unofficial = Open();
  // Added after Form_Load, so only the re-read in optUnofficial_Click can list it.
  game_.Add("\\Maps\\List\\Added later.unr");
  unofficial.optUnofficial_Click();  // reads the folder afresh
  unofficial.filUnofficial().Select("Added later.unr");
  ASSERT_TRUE(unofficial.cmdOk_Click());
  EXPECT_EQ(Chosen(), "Added later.unr");
}

TEST_F(MapDialogTest, MissingFoldersLeaveTheDialogUsable) {
  testing_support::TempDir own;
  // The own folder is empty and the unofficial files are gone, so both lists are empty and OK must
  // warn.
  game_.Remove("\\Maps\\List\\DM-Arena.unr");
  game_.Remove("\\Maps\\List\\CTF_Bridge.unr");
  MapDialog& dialog = Open(own.str());
  EXPECT_TRUE(dialog.lstOfficial().names().empty());
  EXPECT_FALSE(dialog.cmdOk_Click());
  EXPECT_EQ(ui_.messages, std::vector<Message>{kNoMapSelected});
}

}  // namespace
}  // namespace hostdeck
