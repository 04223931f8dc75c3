#include "launcher/core/stored_settings.h"

#include <gtest/gtest.h>

#include "testing/settings_sandbox.h"

namespace hostdeck {
namespace {

class StoredSettingsTest : public ::testing::Test {
 protected:
  testing_support::SettingsSandbox sandbox_{std::string(kApplication)};
  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
};

// The table alone decides what is stored: a row added to it is saved and
// loaded without code of its own.
TEST_F(StoredSettingsTest, EveryRowOfTheTableIsSavedUnderItsKeyAndLoadedBack) {
  ServerSettings saved = DefaultSettings();
  int row = 0;
  for (const Setting& setting : SettingsTable()) {
    // Away from its default, so that a row the save skips loads wrong.
    SetSettingValue(saved, setting,
                    setting.text != nullptr
                        ? "value " + std::to_string(++row)
                        : std::string(setting.default_value == "1" ? "0" : "1"));
  }
  ASSERT_TRUE(saved.chkSavePasswords);
  ASSERT_TRUE(SaveServerSettings(*store_, saved, "made4you").ok());
  platform::SettingsSnapshot stored = store_->ReadAll(kApplication);
  EXPECT_EQ(LoadServerSettings(stored), saved);
  EXPECT_EQ(LoadMadeAdministratorPassword(stored), "made4you");
  for (const Setting& setting : SettingsTable()) {
    EXPECT_EQ(stored.Read(kSection, setting.key, "<absent>"), SettingValue(saved, setting))
        << setting.key;
  }

  // Without chkSavePasswords the passwords are wiped; the made one stays, and
  // a save without one leaves the stored one as it is.
  saved.chkSavePasswords = false;
  ASSERT_TRUE(SaveServerSettings(*store_, saved, "").ok());
  stored = store_->ReadAll(kApplication);
  ServerSettings loaded = LoadServerSettings(stored);
  for (const Setting& setting : SettingsTable()) {
    EXPECT_EQ(SettingValue(loaded, setting), setting.password ? "" : SettingValue(saved, setting))
        << setting.key;
  }
  EXPECT_EQ(LoadMadeAdministratorPassword(stored), "made4you");
}

}  // namespace
}  // namespace hostdeck
