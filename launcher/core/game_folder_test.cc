/*
 * Tests the stored game folder and the folder checks against a sandboxed per-user settings store.
 * The default is returned without being stored, a stored value comes back exactly as written on
 * each read, and each check depends only on one file existing, empty or not.
 */
#include "launcher/core/game_folder.h"

#include <gtest/gtest.h>

#include "launcher/core/stored_settings.h"
#include "platform/files.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"

namespace hostdeck {
namespace {

class GameFolderTest : public ::testing::Test {
 protected:
  testing_support::SettingsSandbox sandbox_{std::string(kApplication)};
  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
};

TEST_F(GameFolderTest, NothingStoredGivesTheDefaultWithoutWritingIt) {
  std::string folder = GetPathOfZarn(*store_);
  EXPECT_EQ(folder, DefaultGameFolder());
  EXPECT_TRUE(folder.ends_with(platform::NativeRelativePath("\\Program Files\\Halvane\\ZARN")))
      << folder;
  // The sentinel shows that nothing was written under kSection.
  EXPECT_EQ(store_->Read(kApplication, kSection, kGameFolderKey, "<absent>"), "<absent>");
}

TEST_F(GameFolderTest, ReadsWhatTheOtherSpellingOfTheSectionWroteAfreshEachTime) {
  // Written under kSection, while GetPathOfZarn reads kGameFolderReadSection; the test expects
  // both to reach the same value.
  ASSERT_TRUE(store_->Write(kApplication, kSection, kGameFolderKey, "D:\\Games\\ZARN\\").ok());
  EXPECT_EQ(GetPathOfZarn(*store_), "D:\\Games\\ZARN\\");
  ASSERT_TRUE(store_->Write(kApplication, kSection, kGameFolderKey, "E:\\ZARN").ok());
  EXPECT_EQ(GetPathOfZarn(*store_), "E:\\ZARN");
}

TEST_F(GameFolderTest, ValidGameFolderNeedsOnlyTheGameExecutableEvenEmpty) {
  testing_support::TempDir game;
  EXPECT_FALSE(HoldsGame(game.str()));
  testing_support::WriteFile(game.path() / "system" / "zarn.exe", "");
  EXPECT_TRUE(HoldsGame(game.str()));
  EXPECT_FALSE(HoldsServerPackage(game.str()));
  testing_support::WriteFile(game.path() / "Server" / "UCC.exe", "");
  EXPECT_TRUE(HoldsServerPackage(game.str()));
}

}  // namespace
}  // namespace hostdeck
