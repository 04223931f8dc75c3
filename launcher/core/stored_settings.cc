/*
 * Drives load and save from the settings table. A load reads each row's key from one snapshot,
 * falling back to the row's default. A save builds the whole entry list with SavedEntries and
 * hands it to one WriteAll. CheckStorable runs the same list through the store's value check, so a
 * caller can vet values before saving.
 */
#include "launcher/core/stored_settings.h"

namespace hostdeck {

ServerSettings LoadServerSettings(const platform::SettingsSnapshot& stored) {
  ServerSettings settings;
  for (const Setting& setting : SettingsTable()) {
    SetSettingValue(settings, setting, stored.Read(kSection, setting.key, setting.default_value));
  }
  return settings;
}

std::string LoadMadeAdministratorPassword(const platform::SettingsSnapshot& stored) {
  return stored.Read(kSection, kMadeAdministratorPasswordKey, "");
}

std::vector<platform::SettingsStore::Entry> SavedEntries(const ServerSettings& settings,
                                                         std::string_view made_password) {
  std::vector<platform::SettingsStore::Entry> entries;
  for (const Setting& setting : SettingsTable()) {
    std::string_view value;
    if (setting.text != nullptr) {
      // An unticked chkSavePasswords leaves a password row's value empty, so the save writes empty
      // text over any stored password.
      if (!setting.password || settings.chkSavePasswords) value = settings.*setting.text;
    } else {
      // Matches SetSettingValue, which ticks a box only for exactly "1".
      value = settings.*setting.tick ? "1" : "0";
    }
    // The entries view strings inside settings and made_password, so both must outlive the
    // returned vector.
    entries.push_back({kSection, setting.key, value});
  }
  // With no entry for it, WriteAll leaves any made password already stored in place, as the test
  // shows.
  if (!made_password.empty())
    entries.push_back({kSection, kMadeAdministratorPasswordKey, made_password});
  return entries;
}

platform::Status CheckStorable(const ServerSettings& settings) {
  // Checked without a made password, since that value is not a control's.
  for (const platform::SettingsStore::Entry& entry : SavedEntries(settings, {})) {
    platform::Status storable = platform::SettingsStore::CheckValue(entry.key, entry.value);
    if (!storable.ok()) return storable;
  }
  return platform::Status::Ok();
}

platform::Status SaveServerSettings(platform::SettingsStore& store, const ServerSettings& settings,
                                    std::string_view made_password) {
  return store.WriteAll(kApplication, SavedEntries(settings, made_password));
}

platform::Status SaveGameFolder(platform::SettingsStore& store, std::string_view game_folder) {
  return store.Write(kApplication, kSection, kGameFolderKey, game_folder);
}

}  // namespace hostdeck
