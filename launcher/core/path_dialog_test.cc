/*
 * Tests the game folder dialog with a sample game, a sandboxed settings store and a recording UI.
 * It covers the folder it opens on, what OK trims, refuses and stores, and that lookups see the
 * stored folder.
 */
#include "launcher/core/path_dialog.h"

#include <gtest/gtest.h>

#include "launcher/core/actions.h"
#include "launcher/core/game_folder.h"
#include "launcher/core/stored_settings.h"
#include "launcher/test_support/recording_ui.h"
#include "launcher/test_support/sample_game.h"
#include "platform/files.h"
#include "testing/settings_sandbox.h"

namespace hostdeck {
namespace {

class PathDialogTest : public ::testing::Test {
 protected:
  std::string Stored() const {
    // The fallback text marks that nothing is stored, distinct from any folder a case could store.
    return store_->Read(kApplication, kSection, kGameFolderKey, "<nothing stored>");
  }

  testing_support::SettingsSandbox sandbox_{"LaunchdeckByKestrin"};
  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
  SampleGame game_;
  RecordingUi ui_;
  // Declared after store_, so the reference it takes is to an already built store.
  Actions actions_{*store_, ""};
};

TEST_F(PathDialogTest, OpensOnTheStoredFolderOrTheDefault) {
  PathDialog dialog(actions_, ui_);
  dialog.Form_Load();
  // Nothing is stored yet, so the default folder shows.
  EXPECT_EQ(dialog.txtPath(), DefaultGameFolder());
  game_.StoreAsGameFolder(*store_);
  dialog.Form_Load();
  EXPECT_EQ(dialog.txtPath(), game_.folder());
}

TEST_F(PathDialogTest, OkCutsOneSeparatorTestsTheFolderAndStoresIt) {
  // The native separator; cases append it once or twice to show that only one is cut.
  std::string sep = platform::NativeRelativePath("\\");
  testing_support::TempDir unpatched;
  // A folder with only System/ZARN.exe, which the case below refuses with kPatchMissingForPath
  // rather than kInvalidPath.
  testing_support::WriteFile(unpatched.path() / "System" / "ZARN.exe", "");
  struct Case {
    std::string typed;
    std::string shown_after;
    std::vector<Message> messages;
    bool stored;
  };
  for (const Case& c : std::vector<Case>{
           {game_.folder() + sep, game_.folder(), {}, true},
           {game_.folder() + sep + sep, game_.folder() + sep, {}, true},
           {game_.folder(), game_.folder(), {}, true},
           {unpatched.str() + sep, unpatched.str(), {kPatchMissingForPath}, false},
           {unpatched.str() + sep + "missing",
            unpatched.str() + sep + "missing",
            {kInvalidPath},
            false},
           {"", "", {kInvalidPath}, false},
       }) {
    // A fresh sandbox per case, so a folder stored by an earlier case cannot satisfy Stored()
    // here.
    testing_support::SettingsSandbox fresh("LaunchdeckByKestrin");
    ui_.messages.clear();
    PathDialog dialog(actions_, ui_);
    dialog.txtPath() = c.typed;
    EXPECT_EQ(dialog.cmdOk_Click(), c.stored) << c.typed;
    EXPECT_EQ(dialog.txtPath(), c.shown_after);
    EXPECT_EQ(ui_.messages, c.messages) << c.typed;
    EXPECT_EQ(Stored(), c.stored ? c.shown_after : "<nothing stored>") << c.typed;
  }
}

TEST_F(PathDialogTest, TheStoredFolderIsWhatTheNextLookupReads) {
  PathDialog dialog(actions_, ui_);
  dialog.txtPath() = game_.folder();
  ASSERT_TRUE(dialog.cmdOk_Click());
  // GetPathOfZarn reads the store directly, not through the dialog.
  EXPECT_EQ(GetPathOfZarn(*store_), game_.folder());
}

}  // namespace
}  // namespace hostdeck
