/*
 * Carries out the operator's actions on one in-memory ServerSettings, checking each against the
 * game folder, the MapList and Modes folders beside the program, and the settings store. Load
 * fills settings_ and made_password_ from one store read. TypeField and the Choose methods then
 * change settings_ only, and CheckLaunch tidies and checks it in a fixed order into a
 * PreparedLaunch. Launch runs CheckLaunch and CheckStorable, keeps a newly made administrator
 * password, saves through Save and only then calls the caller's start. It folds the save and start
 * results into one LaunchOutcome kind. The optional port guard, when set, is asked before the
 * system's port test.
 */
#include "launcher/core/actions.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "launcher/core/field_checks.h"
#include "launcher/core/game_folder.h"
#include "launcher/core/game_modes.h"
#include "launcher/core/official_maps.h"
#include "launcher/core/stored_settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/udp_port.h"

namespace hostdeck {
namespace {

// The server reads its URL as one token that ends at the first blank and splits
// options at "?"; a quotation mark changes where the token ends.
bool FitsInServerUrl(std::string_view text) {
  // Any blank, tab, '?' or quotation mark refuses the text, e.g. "my map" or "DM?x"; an empty text
  // passes, so callers that need a value test emptiness first.
  return text.find_first_of(" \t?\"") == std::string_view::npos;
}

// The account and the passwords reach the server as typed, where a control
// character (a line break, an escape) is nobody's intent.
bool FitsAsCredential(std::string_view text) {
  // Bytes are compared as unsigned, so bytes of 0x80 and above (the parts of UTF-8 letters) pass,
  // while 0x00 to 0x1f and 0x7f, e.g. a '\n', are refused.
  return FitsInServerUrl(text) && std::none_of(text.begin(), text.end(), [](char c) {
           auto byte = static_cast<unsigned char>(c);
           return byte < 0x20 || byte == 0x7f;
         });
}

// An exact, case-sensitive match against the names the list was last filled with.
bool Lists(const FileList& list, std::string_view name) {
  return std::find(list.names().begin(), list.names().end(), name) != list.names().end();
}

// The names of a list, each on a line of its own after `heading`, indented.
std::string Listed(std::string_view heading, const FileList& list) {
  // Example: heading "Maps" with names a and b gives "Maps\n  a\n  b"; an empty list gives the
  // heading alone.
  std::string text(heading);
  for (const std::string& name : list.names()) text += "\n  " + name;
  return text;
}

}  // namespace

// made_password_ stays empty until Load, and port_guard_ unset until set_port_guard.
Actions::Actions(platform::SettingsStore& store, std::string own_folder)
    : store_(store), own_folder_(std::move(own_folder)), settings_(DefaultSettings()) {}

Outcome Actions::Load() {
  // settings_ and made_password_ take what the snapshot holds before readability is tested, so a
  // Failed load still leaves the partial values in place.
  platform::SettingsSnapshot stored = store_.ReadAll(kApplication);
  settings_ = LoadServerSettings(stored);
  made_password_ = LoadMadeAdministratorPassword(stored);
  if (!stored.readable().ok()) {
    return Outcome::Failed(SettingsUnreadable(stored.readable().message()));
  }
  return Outcome::Done();
}

Outcome Actions::Save() {
  platform::Status saved = SaveServerSettings(store_, settings_, made_password_);
  return saved.ok() ? Outcome::Done() : Outcome::Failed(SettingsNotSaved(saved.message()));
}

// made_password_ is left as it is, so a later launch reuses the installation's password.
void Actions::ClearAll() { settings_ = DefaultSettings(); }

Outcome Actions::TypeField(std::string_view key, std::string_view value) {
  const Setting* setting = FindSetting(key);
  // The checks run in this order, so a locked key is reported as locked even when its value would
  // also be too long.
  if (setting == nullptr) return Outcome::Refused(NoSuchField(key));
  if (setting->locked) {
    return Outcome::Refused(
        FieldChosenNotTyped(key, setting->text == &ServerSettings::txtMap ? "map" : "mode"));
  }
  // Only check boxes have a tick member; "true" or "" is refused for them.
  if (setting->tick != nullptr && value != "1" && value != "0") {
    return Outcome::Refused(CheckBoxTakesOneOrZero(key));
  }
  // A limit of 0 means no limit; the length is counted in bytes, so with a limit of 20 a 21-byte
  // value is refused.
  if (setting->input_limit != 0 && value.size() > setting->input_limit) {
    return Outcome::Refused(FieldTooLong(key, setting->input_limit));
  }
  SetSettingValue(settings_, *setting, value);
  return Outcome::Done();
}

Outcome Actions::CheckGameFolder() const {
  return HoldsGame(GameFolder()) ? Outcome::Done() : Outcome::Refused(kInvalidGameFolder);
}

bool Actions::UnofficialMapsOffered() const { return HoldsPatchMaps(GameFolder()); }

void Actions::FillOfficialMaps(FileList* list) const {
  // The patch's own maps are the names with a dot.
  list->Fill(own_folder_ + platform::NativeRelativePath("\\MapList"),
             UnofficialMapsOffered() ? "*.*" : "*.");
}

void Actions::FillUnofficialMaps(FileList* list) const {
  list->Fill(UnofficialMapsFolder(GameFolder()), "*.unr");
}

Outcome Actions::ChooseOfficialMap(std::string_view display_name) {
  Outcome usable = CheckGameFolder();
  if (!usable.done()) return usable;
  FileList offered;
  FillOfficialMaps(&offered);
  // The name must be in the freshly read list before it is turned into a file; an empty file from
  // OfficialMapFile is refused the same way.
  std::string map_file = Lists(offered, display_name) ? OfficialMapFile(display_name) : "";
  if (map_file.empty()) return Outcome::Refused(kNoMapSelected);
  // The map box holds the file name, not the display name the operator chose.
  settings_.txtMap = std::move(map_file);
  return Outcome::Done();
}

Outcome Actions::ChooseUnofficialMap(std::string_view map_file) {
  Outcome usable = CheckGameFolder();
  if (!usable.done()) return usable;
  FileList offered;
  // Without patch maps the list stays empty, so every name is refused.
  if (UnofficialMapsOffered()) FillUnofficialMaps(&offered);
  if (!Lists(offered, map_file)) return Outcome::Refused(kNoMapSelected);
  settings_.txtMap = map_file;
  return Outcome::Done();
}

Outcome Actions::ListMaps() const {
  Outcome usable = CheckGameFolder();
  if (!usable.done()) return usable;
  FileList official;
  FillOfficialMaps(&official);
  // Each list is read afresh here, so the report reflects the folders at the time of the call.
  std::string report = Listed(kOfficialMapsHeading, official);
  if (UnofficialMapsOffered()) {
    FileList unofficial;
    FillUnofficialMaps(&unofficial);
    report += "\n" + Listed(kUnofficialMapsHeading, unofficial);
  } else {
    // Without patch maps the second part is a fixed explanation instead of an empty list.
    report += "\n" + std::string(kUnofficialMapsNotOffered);
  }
  return Outcome::Done(std::move(report));
}

void Actions::FillModes(FileList* list) const {
  list->Fill(own_folder_ + platform::NativeRelativePath("\\Modes"), "*.");
}

Outcome Actions::ChooseMode(std::string_view name) {
  FileList offered;
  FillModes(&offered);
  // Modes are taken only from the Modes folder; whether the catalogue knows one is checked in
  // CheckLaunch.
  if (!Lists(offered, name)) return Outcome::Refused(kNoModeSelected);
  settings_.txtMode = name;
  return Outcome::Done();
}

Outcome Actions::ListModes() const {
  FileList modes;
  FillModes(&modes);
  std::string report;
  // A newline goes only between names; an empty folder gives an empty report, still Done.
  for (const std::string& name : modes.names()) report += (report.empty() ? "" : "\n") + name;
  return Outcome::Done(std::move(report));
}

std::string Actions::GameFolder() const { return GetPathOfZarn(store_); }

Outcome Actions::SetGameFolder(std::string* folder) {
  std::string separator = platform::NativeRelativePath("\\");
  // Only one separator is cut: on Windows "C:\Game\\" becomes "C:\Game\", which then fails
  // HoldsGame unless that path holds the game.
  if (folder->ends_with(separator)) folder->resize(folder->size() - separator.size());
  // The trimmed text stays in *folder even when refused, so the caller sees what was tested.
  if (!HoldsGame(*folder)) return Outcome::Refused(kInvalidPath);
  if (!HoldsServerPackage(*folder)) return Outcome::Refused(kPatchMissingForPath);
  // Stored only after both tests pass; a refused folder leaves the stored one untouched.
  platform::Status saved = SaveGameFolder(store_, *folder);
  return saved.ok() ? Outcome::Done() : Outcome::Failed(SettingsNotSaved(saved.message()));
}

Outcome Actions::StartMapManager() const {
  // Started with no arguments and not waited for; a start failure loses the system's message for a
  // fixed one.
  platform::Status started = platform::StartProcess(MapManagerExecutable(GameFolder()), "");
  return started.ok() ? Outcome::Done() : Outcome::Failed(kMapManagerFailed);
}

Outcome Actions::ShowSettings(bool show_passwords) const {
  auto shown = [&](std::string value, bool password) {
    // An empty password is shown as empty even when masked, so the operator can tell none is set.
    return password && !value.empty() && !show_passwords ? std::string(kPasswordMask) : value;
  };
  std::string report;
  for (const Setting& setting : SettingsTable()) {
    report += std::string(setting.key) + '=' +
              shown(SettingValue(settings_, setting), setting.password) + '\n';
  }
  report += std::string(kMadeAdministratorPasswordKey) + '=' + shown(made_password_, true) + '\n';
  report += std::string(kGameFolderKey) + '=' + GameFolder();
  return Outcome::Done(std::move(report));
}

Outcome Actions::CheckLaunch(PreparedLaunch* launch) {
  *launch = {};
  // A reference, not a copy: the map swap below and any tidying the checks make stay in settings_.
  ServerSettings& c = settings_;
  LaunchValues& v = launch->values;
  launch->game_folder = GameFolder();
  if (!HoldsGame(launch->game_folder)) return Outcome::Refused(kInvalidGameFolder);
  if (!HoldsServerPackage(launch->game_folder)) return Outcome::Refused(kPatchMissing);

  // "Docks" has a deathmatch and a sabotage file; exactly the sabotage modes
  // begin with "S".
  bool sabotage = c.txtMode.starts_with('S');
  // With a mode beginning with 'S', DM_USA2_demo.unr becomes SB_USA2.unr, and with any other mode
  // the reverse; other maps are untouched.
  if (sabotage && c.txtMap == "DM_USA2_demo.unr") c.txtMap = "SB_USA2.unr";
  if (!sabotage && c.txtMap == "SB_USA2.unr") c.txtMap = "DM_USA2_demo.unr";

  // Each value is copied into the launch only after its check passes, in the order the refusals
  // are reported.
  if (!CheckNumberOfPlayers(c.txtNumberOfPlayers)) return Outcome::Refused(kInvalidPlayers);
  v.players = c.txtNumberOfPlayers;
  if (!CheckPointsLimit(c.txtPointsLimit)) return Outcome::Refused(kInvalidPoints);
  v.points = c.txtPointsLimit;
  if (!CheckPort(c.txtPort)) return Outcome::Refused(kInvalidPort);
  v.port = c.txtPort;
  if (!CheckServerName(c.txtServerName)) return Outcome::Refused(kInvalidTitle);
  v.title = c.txtServerName;
  if (!CheckTimeLimit(c.txtTimeLimit)) return Outcome::Refused(kInvalidTime);
  // An empty time limit is launched as "0".
  v.time = c.txtTimeLimit.empty() ? "0" : c.txtTimeLimit;

  // An empty account name or password gets its own refusal, before the character test.
  if (c.txtAccountName.empty()) return Outcome::Refused(kInvalidAccountName);
  if (!FitsAsCredential(c.txtAccountName)) return Outcome::Refused(kUnsafeAccountName);
  v.account_name = c.txtAccountName;
  if (c.txtAccountPassword.empty()) return Outcome::Refused(kInvalidAccountPassword);
  if (!FitsAsCredential(c.txtAccountPassword)) return Outcome::Refused(kUnsafeAccountPassword);
  v.account_password = c.txtAccountPassword;

  // The server and administrator passwords may be empty; they are only tested for characters the
  // server URL cannot carry.
  if (!FitsAsCredential(c.txtServerPassword)) return Outcome::Refused(kUnsafeServerPassword);
  if (!FitsAsCredential(c.txtAdministratorPassword)) {
    return Outcome::Refused(kUnsafeAdministratorPassword);
  }
  v.server_password = c.txtServerPassword;
  // The earlier tool gave every such server one built-in password, which
  // anybody could read in it; each installation gets its own instead.
  v.administrator_password =
      c.txtAdministratorPassword.empty() ? made_password_ : c.txtAdministratorPassword;
  if (v.administrator_password.empty()) {
    platform::Status made = MakeAdministratorPassword(&v.administrator_password);
    if (!made.ok()) return Outcome::Refused(AdministratorPasswordNotMade(made.message()));
    // Marks the password as new so Launch keeps and saves it; a CheckLaunch alone discards it.
    launch->administrator_password_made = true;
  }

  if (c.txtMap.empty()) return Outcome::Refused(kNoMap);
  // Beyond the URL characters, a map file starting with '-' is refused too.
  if (!FitsInServerUrl(c.txtMap) || c.txtMap.starts_with('-')) {
    return Outcome::Refused(kUnsafeMapFile);
  }
  // The file must exist under the game folder, checked after its name passes.
  if (!platform::FileExist(MapFile(launch->game_folder, c.txtMap))) {
    return Outcome::Refused(kMapFileMissing);
  }
  v.map_file = c.txtMap;
  v.friendly_fire = c.chkFriendlyFire ? "1" : "0";

  // The lookup weighs the mode against the map, so a known mode can still be refused for this map.
  ModeLookup mode = LookUpMode(c.txtMode, c.txtMap);
  if (mode.result == ModeLookup::kRefusedByMap) return Outcome::Refused(kModeNotForMap);
  if (mode.result == ModeLookup::kNotInCatalogue) return Outcome::Refused(kInvalidGameType);
  v.game_index = mode.mode->game_index;
  v.game_class = mode.mode->game_class;
  v.mutator = mode.mode->mutator;

  // A second server on a port in use would start and fail on its own.
  int port = std::stoi(v.port);
  if (port_guard_) {
    // The guard runs before the system test, so a port held by another instance is reported with
    // the guard's own message.
    if (std::optional<Message> taken = port_guard_(static_cast<std::uint16_t>(port))) {
      return Outcome::Refused(*taken);
    }
  }
  bool in_use = false;
  // in_use separates a port already bound from any other bind failure, which carries the system's
  // message.
  platform::Status bound = platform::TryBindUdpPort(static_cast<std::uint16_t>(port), &in_use);
  if (!bound.ok()) {
    return Outcome::Refused(in_use ? PortInUse(port) : PortUnusable(port, bound.message()));
  }

  v.listing_name = MapListingName(v.map_file);
  return Outcome::Done();
}

LaunchOutcome Actions::Launch(const ServerStart& start,
                              const std::function<void(const Message&)>& tell) {
  PreparedLaunch launch;
  Outcome checked = CheckLaunch(&launch);
  if (!checked.done()) return {std::move(checked), std::nullopt};
  // No server is started whose settings the store would refuse to save.
  platform::Status storable = CheckStorable(settings_);
  if (!storable.ok()) {
    return {Outcome::Refused(SettingsNotSaved(storable.message())), std::nullopt};
  }
  // Kept before Save so the new password is written with the settings.
  if (launch.administrator_password_made) made_password_ = launch.values.administrator_password;
  // Saved first, as the earlier tool did: a server that fails to start leaves
  // the settings kept, and one whose save failed still starts.
  Outcome saved = Save();
  // Told at once, since start may not return for a long time.
  for (const Message& message : saved.messages) tell(message);
  if (launch.administrator_password_made) tell(AdministratorPasswordMade(made_password_));
  Outcome started = start(launch);
  LaunchOutcome outcome;
  if (!started.done()) {
    std::string reason;
    for (const Message& message : started.messages) {
      // The start's messages are joined with newlines into one reason, e.g. "a" and "b" give
      // "a\nb".
      reason += (reason.empty() ? "" : "\n") + message.text;
    }
    // A failed start with a good save is kSavedNotStarted; with both failed it is kFailed.
    outcome.kind = saved.done() ? Outcome::Kind::kSavedNotStarted : Outcome::Kind::kFailed;
    outcome.messages = {ServerStartFailed(reason)};
    return outcome;
  }
  // A started server with a failed save is kStartedNotSaved; only a started server carries its
  // PreparedLaunch.
  outcome.kind = saved.done() ? Outcome::Kind::kDone : Outcome::Kind::kStartedNotSaved;
  outcome.started = std::move(launch);
  return outcome;
}

}  // namespace hostdeck
