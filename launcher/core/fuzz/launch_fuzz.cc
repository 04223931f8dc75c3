// Hostdeck's field checks, map listing names and launch over any texts. The
// checks answer as their rules, written out again below, say; every map file
// gets a listing name; and a launch that passes every check gives a server
// URL that the server receives as one argument, followed by the port option.
#include <fuzzer/FuzzedDataProvider.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/core/actions.h"
#include "launcher/core/field_checks.h"
#include "launcher/core/game_modes.h"
#include "launcher/core/official_maps.h"
#include "launcher/core/stored_settings.h"
#include "platform/command_line.h"
#include "platform/files.h"
#include "testing/fuzz_property.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"

namespace {

using namespace hostdeck;
using testing_support::FuzzProperty;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Cislo's rule: ASCII digits only, at least one, the value within the bounds,
// however many leading zeros.
bool DigitsWithin(std::string_view text, std::int64_t low, std::int64_t high) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return false;
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size()));
  if (text.size() > 10) return false;  // beyond every 32-bit bound
  std::int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value >= low && value <= high;
}

void CheckFieldChecks(const std::string& text, std::int32_t low, std::int32_t high) {
  FuzzProperty(Cislo(text, low, high) == DigitsWithin(text, low, high),
               "Cislo accepts exactly the ASCII-digit texts within the bounds");
  FuzzProperty(CheckPointsLimit(text) == (text.size() <= 3 && DigitsWithin(text, 10, 500)),
               "points: 10 to 500 in at most 3 characters");
  FuzzProperty(CheckPort(text) == (text.size() <= 5 && DigitsWithin(text, 1, 65535)),
               "port: 1 to 65535 in at most 5 characters");
  std::string padded = text.size() == 1 ? "0" + text : text;
  FuzzProperty(CheckNumberOfPlayers(text) == (padded.size() == 2 && DigitsWithin(padded, 1, 20)),
               "players: 1 to 9 and 01 to 20");

  std::string time = text;
  bool time_ok = CheckTimeLimit(time);
  FuzzProperty(time_ok == (text.empty() || text == "0" || text == "00" ||
                           (text.size() <= 2 && DigitsWithin(text, 5, 60))),
               "time: empty, 0, 00, or 5 to 60 in at most 2 characters");
  FuzzProperty(time == (text == "00" ? "0" : text), "time: only 00 is tidied, to 0");

  std::string title = text;
  FuzzProperty(CheckServerName(title) == !text.empty(), "a title passes when it is not empty");
  bool tidied = title.size() == text.size();
  for (size_t i = 0; tidied && i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    bool unsafe = byte < 0x20 || byte == 0x7f ||
                  std::string_view(" ?=\"").find(text[i]) != std::string_view::npos;
    tidied = title[i] == (unsafe ? '_' : text[i]);
  }
  FuzzProperty(tidied, "a title has exactly its blanks, ?, =, quotes and control characters as _");
}

bool IsListedMapFile(std::string_view map_file) {
  return map_file == "SB_USA2.unr" ||
         std::any_of(std::begin(kOfficialMaps), std::end(kOfficialMaps),
                     [&](const OfficialMap& map) { return map.map_file == map_file; });
}

void CheckListingName(std::string_view map_file) {
  std::string name = MapListingName(map_file);
  FuzzProperty(!name.empty(), "every map file gets a listing name");
  if (IsListedMapFile(map_file)) return;
  // The derivation: the first three characters go, then a "_", then the
  // extension's four, each cut taking what there is; "_*" follows.
  std::string_view rest = map_file.substr(std::min<size_t>(3, map_file.size()));
  if (!rest.empty() && rest.front() == '_') rest.remove_prefix(1);
  rest.remove_suffix(std::min<size_t>(4, rest.size()));
  FuzzProperty(name == std::string(rest) + "_*", "an unlisted map file's name is derived");
}

// A patched game in a folder with blanks, stored as the game folder.
struct Game {
  Game() : folder((dir.path() / "Program Files" / "Halvane" / "ZARN").string()) {
    for (const char* file : {"System/ZARN.exe", "Server/ucc.exe", "Maps/DM_Amos.unr",
                             "Maps/DM_USA2_demo.unr", "Maps/SB_USA2.unr", "Maps/CTF_Snow.unr"}) {
      testing_support::WriteFile(std::filesystem::path(folder) / file, "");
    }
    FuzzProperty(SaveGameFolder(*store, folder).ok(), "the game folder is stored");
  }
  testing_support::SettingsSandbox sandbox{std::string(kApplication)};
  std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::ForCurrentUser();
  testing_support::TempDir dir;
  std::string folder;
};

std::string Typed(FuzzedDataProvider& input, std::initializer_list<const char*> likely) {
  if (input.ConsumeBool()) {
    return *(likely.begin() + input.ConsumeIntegralInRange<size_t>(0, likely.size() - 1));
  }
  return input.ConsumeRandomLengthString(24);
}

// A map file name this system could hold as a file of the maps folder.
bool IsFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

void CheckLaunch(FuzzedDataProvider& input) {
  static Game game;
  Actions actions(*game.store, "");
  ServerSettings& c = actions.settings();
  c.txtServerName = Typed(input, {"ZARNServer", "My Server"});
  c.txtNumberOfPlayers = Typed(input, {"6", "06", "20"});
  c.txtPointsLimit = Typed(input, {"20", "500"});
  c.txtTimeLimit = Typed(input, {"", "00", "60"});
  c.txtPort = Typed(input, {"7777", "65535"});
  c.txtAccountName = Typed(input, {"operator"});
  c.txtAccountPassword = Typed(input, {"secret"});
  c.txtServerPassword = Typed(input, {"", "club"});
  c.txtAdministratorPassword = Typed(input, {"", "boss"});
  c.chkFriendlyFire = input.ConsumeBool();
  c.txtMap = Typed(
      input, {"DM_Amos.unr", "dm_amos.unr", "SB_USA2.unr", "DM_USA2_demo.unr", "CTF_Snow.unr"});
  c.txtMode = input.ConsumeBool() ? std::string(input.PickValueInArray(kGameModes).name)
                                  : input.ConsumeRandomLengthString(40);

  // A typed map file exists; one of the game's, in any case, is found as it is.
  const std::filesystem::path map = std::filesystem::path(game.folder) / "Maps" / c.txtMap;
  const bool new_map = IsFileName(c.txtMap) && !platform::FileExist(map.string());
  if (new_map) testing_support::WriteFile(map, "");
  PreparedLaunch launch;
  const Outcome checked = actions.CheckLaunch(&launch);
  if (new_map) std::filesystem::remove(map);

  FuzzProperty(checked.messages.size() == (checked.done() ? 0u : 1u),
               "a refused launch shows one message, an accepted one none");
  if (!checked.done()) return;
  const std::string url = ServerUrl(launch.values);
  const std::string port_option = " -port=" + launch.values.port;
  FuzzProperty(url.ends_with(port_option), "the URL ends in the port option");
  const std::vector<std::string> expected = {
      "server", url.substr(0, url.size() - port_option.size()), port_option.substr(1)};
  FuzzProperty(platform::SplitArguments(
                   platform::ArgumentsOf(ServerCommandLine(launch.game_folder, url))) == expected,
               "the server receives the URL as one argument, then the port option");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string text = input.ConsumeRandomLengthString(16);
  const auto low = input.ConsumeIntegral<std::int32_t>();
  const auto high = input.ConsumeIntegral<std::int32_t>();
  CheckFieldChecks(text, low, high);
  CheckListingName(text);
  CheckLaunch(input);
  return 0;
}
