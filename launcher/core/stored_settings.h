// Hostdeck's stored settings: where they are kept in the per-user settings
// store, and the load and save of the main window's settings and of the game
// folder. Every save is one WriteAll, so it is kept whole or not at all; the
// store reports what it cannot read or hold.
#pragma once

#include <string_view>
#include <vector>

#include "launcher/core/server_settings.h"
#include "platform/settings_store.h"
#include "platform/status.h"

namespace hostdeck {

// The game folder is read from a section spelled with a lower-case "by" and
// written with the upper-case one; both name the same section because the
// store ignores case.
inline constexpr std::string_view kApplication = "LaunchdeckByKestrin";
inline constexpr std::string_view kSection = "LaunchdeckByKestrin";
inline constexpr std::string_view kGameFolderReadSection = "LaunchdeckbyKestrin";
inline constexpr std::string_view kGameFolderKey = "PathOfZarn";

// Whether the stored settings can be read; settings that exist but cannot be
// read give the reason (and the store then refuses every save).
platform::Status CheckSettingsReadable(const platform::SettingsStore& store);

// Every setting as stored, or its default where nothing is stored.
ServerSettings LoadServerSettings(const platform::SettingsStore& store);

// What a save writes: every setting into its key, in the store's order.
// Passwords are written only with chkSavePasswords ticked; without it the
// passwords an earlier run stored are wiped. The entries view `settings`.
std::vector<platform::SettingsStore::Entry> SavedEntries(const ServerSettings& settings);

// Whether the store can hold every value a save would write.
platform::Status CheckStorable(const ServerSettings& settings);

// Saves every setting in one WriteAll.
platform::Status SaveServerSettings(platform::SettingsStore& store, const ServerSettings& settings);

// Stores the game folder that every later GetPathOfZarn reads.
platform::Status SaveGameFolder(platform::SettingsStore& store, std::string_view game_folder);

}  // namespace hostdeck
