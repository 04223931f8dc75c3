/*
 * Holds the table of settings. Each entry binds a key to one ServerSettings member through a
 * pointer to member: a text member through .text, a checkbox through .tick. Lookup, reading,
 * writing and defaults all go through this table, so each setting has exactly one entry. Ticks are
 * written as "1" and "0".
 */
#include "launcher/core/server_settings.h"

namespace hostdeck {
namespace {

using S = ServerSettings;

// Each entry must set exactly one of .text or .tick, because SettingValue reads .tick whenever
// .text is null. Keys must differ, because FindSetting returns the first match.
constexpr Setting kSettings[] = {
    {.key = "txtServerName",
     .text = &S::txtServerName,
     .default_value = "ZARNServer",
     .input_limit = 20},
    {.key = "txtMap", .text = &S::txtMap, .locked = true},
    {.key = "txtMode", .text = &S::txtMode, .default_value = "Deathmatch", .locked = true},
    {.key = "txtNumberOfPlayers",
     .text = &S::txtNumberOfPlayers,
     .default_value = "6",
     .input_limit = 2},
    {.key = "txtPointsLimit", .text = &S::txtPointsLimit, .default_value = "20", .input_limit = 3},
    {.key = "txtTimeLimit", .text = &S::txtTimeLimit, .input_limit = 2},
    {.key = "txtPort", .text = &S::txtPort, .default_value = "7777", .input_limit = 5},
    {.key = "txtAccountName", .text = &S::txtAccountName, .input_limit = 50},
    {.key = "txtAccountPassword",
     .text = &S::txtAccountPassword,
     .input_limit = 50,
     .password = true},
    {.key = "txtServerPassword",
     .text = &S::txtServerPassword,
     .input_limit = 20,
     .password = true},
    {.key = "txtAdministratorPassword",
     .text = &S::txtAdministratorPassword,
     .input_limit = 20,
     .password = true},
    {.key = "chkFriendlyFire", .tick = &S::chkFriendlyFire, .default_value = "0"},
    {.key = "chkSavePasswords", .tick = &S::chkSavePasswords, .default_value = "0"},
};

}  // namespace

std::span<const Setting> SettingsTable() { return kSettings; }

// A linear search; an unknown key gives nullptr.
const Setting* FindSetting(std::string_view key) {
  for (const Setting& setting : kSettings) {
    if (setting.key == key) return &setting;
  }
  return nullptr;
}

std::string SettingValue(const ServerSettings& settings, const Setting& setting) {
  if (setting.text != nullptr) return settings.*setting.text;
  return settings.*setting.tick ? "1" : "0";
}

void SetSettingValue(ServerSettings& settings, const Setting& setting, std::string_view value) {
  if (setting.text != nullptr) {
    settings.*setting.text = value;
  } else {
    // Only the exact text "1" ticks a box; any other text, empty included, clears it.
    settings.*setting.tick = value == "1";
  }
}

ServerSettings DefaultSettings() {
  ServerSettings settings;
  for (const Setting& setting : kSettings)
    SetSettingValue(settings, setting, setting.default_value);
  return settings;
}

}  // namespace hostdeck
