// Actions: what the operator can do with Hostdeck, by plain names, each
// answering with an Outcome: load and save the settings, type into a field,
// choose a map or a game mode, set the game folder, clear all, check and
// launch, and list what can be chosen. Both front ends act through them: the
// window's form models on their events, showing an outcome's messages in
// message boxes, and hostdeck-cli's commands, printing them and turning the
// outcome into the exit code. The servers that hostdeck-cli owns have their
// actions in server_host.h, the query in server_query.h.
//
// An Actions holds the settings being edited, as the main window's controls
// show them, and works with the settings store and the program's own folder
// (MapList, Modes) it is given. It saves only in Save, SetGameFolder and
// Launch.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/core/file_list.h"
#include "launcher/core/launch.h"
#include "launcher/core/outcome.h"
#include "launcher/core/server_settings.h"
#include "platform/settings_store.h"

namespace hostdeck {

class Actions {
 public:
  // `own_folder`: the folder that holds the running program. The settings
  // start at their defaults. REQUIRES: `store` outlives the Actions.
  Actions(platform::SettingsStore& store, std::string own_folder);

  // The settings being edited.
  ServerSettings& settings() { return settings_; }
  const ServerSettings& settings() const { return settings_; }

  // The stored settings, in one read (the earlier tool's NacistNastaveni),
  // with the administrator password made for this installation. Failed when
  // they cannot be read: the settings then hold what could be read, the rest
  // at its default, and the store refuses every save.
  Outcome Load();
  // Saves the settings and the made administrator password in one write (the
  // earlier tool's UlozitNastaveni); failed when the store refuses.
  Outcome Save();
  // "Clear all" once the operator said Yes (the earlier tool's
  // SmazatNastaveni): every setting back to its default, the made
  // administrator password kept, nothing saved.
  void ClearAll();

  // Types `value` into the field named `key`, as the window lets the operator
  // type: refused for a key that names no field, for the map and mode boxes
  // (chosen, never typed), for a check box given other than "1" or "0", and
  // for more characters than the box takes.
  Outcome TypeField(std::string_view key, std::string_view value);

  // Refused unless the game folder holds the game, which choosing a map needs.
  Outcome CheckGameFolder() const;
  // The maps offered: the official ones by display name (the MapList folder
  // beside the program; without the patch maps, only the names without a
  // dot), and, only with the patch maps, the unofficial map files of the
  // game's \maps\list. Each fill reads its folder afresh.
  bool UnofficialMapsOffered() const;
  void FillOfficialMaps(FileList* list) const;
  void FillUnofficialMaps(FileList* list) const;
  // The official map offered as `display_name` goes to the map box as its
  // file; refused when the game folder holds no game, or none is offered so.
  Outcome ChooseOfficialMap(std::string_view display_name);
  // The unofficial map file `map_file` goes to the map box; refused when the
  // game folder holds no game, or it is not offered.
  Outcome ChooseUnofficialMap(std::string_view map_file);
  // What "maps" prints: both lists, or why there are none.
  Outcome ListMaps() const;

  // The modes offered: the names without a dot in the Modes folder beside the
  // program, read afresh. Whether the catalogue knows one is decided at launch.
  void FillModes(FileList* list) const;
  // `name` goes to the mode box; refused when it is not offered.
  Outcome ChooseMode(std::string_view name);
  // What "modes" prints: one name a line.
  Outcome ListModes() const;

  // The game folder as stored, or its default.
  std::string GameFolder() const;
  // Cuts one trailing separator off *folder (a second stays, as typed), tests
  // that the folder holds the game and the patch's server package, and stores
  // it for every later lookup.
  Outcome SetGameFolder(std::string* folder);
  // Starts the game's map manager, untested, not waited for.
  Outcome StartMapManager() const;

  // What "show" prints: every setting as KEY=VALUE in the table's order, then
  // the made administrator password and the game folder; passwords masked
  // unless `show_passwords`.
  Outcome ShowSettings(bool show_passwords) const;

  // Every check of a launch in its order (the last one: the port can be
  // bound), the first failing one refusing; done with *launch filled in.
  // Settings that a step tidies (the sabotage map, the title, a time of "00")
  // keep their new texts even when a later step refuses. Saves and starts
  // nothing; a made administrator password is not kept.
  Outcome CheckLaunch(PreparedLaunch* launch);
  // "Launch server": CheckLaunch; refused too when the store cannot hold a
  // value; then saves the settings, and starts the server by `start` whether
  // or not the save went well. A made administrator password is kept and
  // saved. What the operator must know before the start (a failed save, the
  // made password) is told through `tell` as it comes, since the start may
  // wait for the operator or run for months; the outcome's messages are the
  // refusal or what came of the start.
  LaunchOutcome Launch(const ServerStart& start, const std::function<void(const Message&)>& tell);

  // A check of the game port that CheckLaunch makes before the system's: its
  // refusal, or nothing (OtherInstancesPortGuard).
  using PortGuard = std::function<std::optional<Message>(std::uint16_t game_port)>;
  void set_port_guard(PortGuard guard) { port_guard_ = std::move(guard); }

 private:
  platform::SettingsStore& store_;
  std::string own_folder_;
  ServerSettings settings_;
  std::string made_password_;
  PortGuard port_guard_;
};

}  // namespace hostdeck
