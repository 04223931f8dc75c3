// Hostdeck's stored settings: where they are kept in the per-user settings
// store, and the load and save of the main window's settings, of the
// administrator password made for this installation and of the game folder.
// The settings table (server_settings.h) drives the load and the save of
// every row. A load is one read of the store; every save is one WriteAll, so
// it is kept whole or not at all; the store reports what it cannot read or hold.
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
// Not a control's: the administrator password box stays empty.
inline constexpr std::string_view kMadeAdministratorPasswordKey = "GeneratedAdministratorPassword";

// Every setting as stored, or its default where nothing is stored.
ServerSettings LoadServerSettings(const platform::SettingsSnapshot& stored);
// The administrator password made for this installation; empty until a launch
// has made one.
std::string LoadMadeAdministratorPassword(const platform::SettingsSnapshot& stored);

// What a save writes: every row of the settings table into its key, in the
// table's order, then the made administrator password unless it is empty.
// Passwords are written only with chkSavePasswords ticked; without it the
// passwords an earlier run stored are wiped. The entries view their arguments.
std::vector<platform::SettingsStore::Entry> SavedEntries(const ServerSettings& settings,
                                                         std::string_view made_password);

// Whether the store can hold every value a save would write.
platform::Status CheckStorable(const ServerSettings& settings);

// Saves every setting, and the made administrator password, in one WriteAll.
platform::Status SaveServerSettings(platform::SettingsStore& store, const ServerSettings& settings,
                                    std::string_view made_password);

// Stores the game folder that every later GetPathOfZarn reads.
platform::Status SaveGameFolder(platform::SettingsStore& store, std::string_view game_folder);

}  // namespace hostdeck
