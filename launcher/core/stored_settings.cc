#include "launcher/core/stored_settings.h"

namespace hostdeck {

platform::Status CheckSettingsReadable(const platform::SettingsStore& store) {
  return store.CheckReadable(kApplication);
}

ServerSettings LoadServerSettings(const platform::SettingsStore& store) {
  ServerSettings settings;
  for (const Setting& setting : SettingsTable()) {
    SetSettingValue(settings, setting,
                    store.Read(kApplication, kSection, setting.key, setting.default_value));
  }
  return settings;
}

std::vector<platform::SettingsStore::Entry> SavedEntries(const ServerSettings& settings) {
  std::vector<platform::SettingsStore::Entry> entries;
  auto write = [&](std::string_view key, std::string_view value) {
    entries.push_back({kSection, key, value});
  };
  for (const Setting& setting : SettingsTable()) {
    if (setting.text != nullptr && !setting.password) write(setting.key, settings.*setting.text);
  }
  for (const Setting& setting : SettingsTable()) {
    if (setting.password) {
      write(setting.key, settings.chkSavePasswords ? std::string_view(settings.*setting.text)
                                                   : std::string_view());
    }
  }
  write("chkSavePasswords", settings.chkSavePasswords ? "1" : "0");
  write("chkFriendlyFire", settings.chkFriendlyFire ? "1" : "0");
  return entries;
}

platform::Status CheckStorable(const ServerSettings& settings) {
  for (const platform::SettingsStore::Entry& entry : SavedEntries(settings)) {
    platform::Status storable = platform::SettingsStore::CheckValue(entry.key, entry.value);
    if (!storable.ok()) return storable;
  }
  return platform::Status::Ok();
}

platform::Status SaveServerSettings(platform::SettingsStore& store,
                                    const ServerSettings& settings) {
  return store.WriteAll(kApplication, SavedEntries(settings));
}

platform::Status SaveGameFolder(platform::SettingsStore& store, std::string_view game_folder) {
  return store.Write(kApplication, kSection, kGameFolderKey, game_folder);
}

}  // namespace hostdeck
