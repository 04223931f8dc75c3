#include "launcher/core/main_window.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "launcher/core/field_checks.h"
#include "launcher/core/game_folder.h"
#include "launcher/core/game_modes.h"
#include "launcher/core/map_dialog.h"
#include "launcher/core/mode_dialog.h"
#include "launcher/core/official_maps.h"
#include "launcher/core/path_dialog.h"
#include "launcher/core/stored_settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/udp_port.h"

namespace hostdeck {
namespace {

// The server reads its URL as one token that ends at the first blank and splits
// options at "?"; a quotation mark changes where the token ends.
bool FitsInServerUrl(std::string_view text) {
  return text.find_first_of(" \t?\"") == std::string_view::npos;
}

// The account and the passwords reach the server as typed, where a control
// character (a line break, an escape) is nobody's intent.
bool FitsAsCredential(std::string_view text) {
  return FitsInServerUrl(text) && std::none_of(text.begin(), text.end(), [](char c) {
           auto byte = static_cast<unsigned char>(c);
           return byte < 0x20 || byte == 0x7f;
         });
}

}  // namespace

MainWindow::MainWindow(platform::SettingsStore& store, std::string own_folder, UiPort& ui)
    : store_(store), own_folder_(std::move(own_folder)), ui_(ui) {}

void MainWindow::Form_Load() {
  platform::SettingsSnapshot stored = store_.ReadAll(kApplication);
  if (!stored.readable().ok()) ui_.ShowMessage(SettingsUnreadable(stored.readable().message()));
  Load(stored);
}

std::nullopt_t MainWindow::Refuse(const Message& message) {
  ui_.ShowMessage(message);
  return std::nullopt;
}

std::optional<PreparedLaunch> MainWindow::PrepareLaunch() {
  ServerSettings& c = controls_;
  PreparedLaunch launch;
  LaunchValues& v = launch.values;
  launch.game_folder = GetPathOfZarn(store_);
  if (!HoldsGame(launch.game_folder)) return Refuse(kInvalidGameFolder);
  if (!HoldsServerPackage(launch.game_folder)) return Refuse(kPatchMissing);

  // "Docks" has a deathmatch and a sabotage file; exactly the sabotage modes
  // begin with "S".
  bool sabotage = c.txtMode.starts_with('S');
  if (sabotage && c.txtMap == "DM_USA2_demo.unr") c.txtMap = "SB_USA2.unr";
  if (!sabotage && c.txtMap == "SB_USA2.unr") c.txtMap = "DM_USA2_demo.unr";

  if (!CheckNumberOfPlayers(c.txtNumberOfPlayers)) return Refuse(kInvalidPlayers);
  v.players = c.txtNumberOfPlayers;
  if (!CheckPointsLimit(c.txtPointsLimit)) return Refuse(kInvalidPoints);
  v.points = c.txtPointsLimit;
  if (!CheckPort(c.txtPort)) return Refuse(kInvalidPort);
  v.port = c.txtPort;
  if (!CheckServerName(c.txtServerName)) return Refuse(kInvalidTitle);
  v.title = c.txtServerName;
  if (!CheckTimeLimit(c.txtTimeLimit)) return Refuse(kInvalidTime);
  v.time = c.txtTimeLimit.empty() ? "0" : c.txtTimeLimit;

  if (c.txtAccountName.empty()) return Refuse(kInvalidAccountName);
  if (!FitsAsCredential(c.txtAccountName)) return Refuse(kUnsafeAccountName);
  v.account_name = c.txtAccountName;
  if (c.txtAccountPassword.empty()) return Refuse(kInvalidAccountPassword);
  if (!FitsAsCredential(c.txtAccountPassword)) return Refuse(kUnsafeAccountPassword);
  v.account_password = c.txtAccountPassword;

  if (!FitsAsCredential(c.txtServerPassword)) return Refuse(kUnsafeServerPassword);
  if (!FitsAsCredential(c.txtAdministratorPassword)) return Refuse(kUnsafeAdministratorPassword);
  v.server_password = c.txtServerPassword;
  // The earlier tool gave every such server one built-in password, which
  // anybody could read in it; each installation gets its own instead.
  v.administrator_password =
      c.txtAdministratorPassword.empty() ? made_password_ : c.txtAdministratorPassword;
  if (v.administrator_password.empty()) {
    platform::Status made = MakeAdministratorPassword(&v.administrator_password);
    if (!made.ok()) return Refuse(AdministratorPasswordNotMade(made.message()));
    launch.administrator_password_made = true;
  }

  if (c.txtMap.empty()) return Refuse(kNoMap);
  if (!FitsInServerUrl(c.txtMap) || c.txtMap.starts_with('-')) return Refuse(kUnsafeMapFile);
  if (!platform::FileExist(MapFile(launch.game_folder, c.txtMap))) return Refuse(kMapFileMissing);
  v.map_file = c.txtMap;
  v.friendly_fire = c.chkFriendlyFire ? "1" : "0";

  ModeLookup mode = LookUpMode(c.txtMode, c.txtMap);
  if (mode.result == ModeLookup::kRefusedByMap) return Refuse(kModeNotForMap);
  if (mode.result == ModeLookup::kNotInCatalogue) return Refuse(kInvalidGameType);
  v.game_index = mode.mode->game_index;
  v.game_class = mode.mode->game_class;
  v.mutator = mode.mode->mutator;

  // A second server on a port in use would start and fail on its own.
  int port = std::stoi(v.port);
  bool in_use = false;
  platform::Status bound = platform::TryBindUdpPort(static_cast<std::uint16_t>(port), &in_use);
  if (!bound.ok()) return Refuse(in_use ? PortInUse(port) : PortUnusable(port, bound.message()));

  v.listing_name = MapListingName(v.map_file);
  return launch;
}

LaunchOutcome MainWindow::cmdLaunch_Click() {
  return cmdLaunch_Click([](const PreparedLaunch& launch) {
    return StartServer(launch.game_folder, ServerUrl(launch.values));
  });
}

LaunchOutcome MainWindow::cmdLaunch_Click(const ServerStart& start) {
  LaunchOutcome outcome;
  std::optional<PreparedLaunch> launch = PrepareLaunch();
  if (!launch) return outcome;
  // No server is started whose settings the store would refuse to save.
  platform::Status storable = CheckStorable(controls_);
  if (!storable.ok()) {
    ui_.ShowMessage(SettingsNotSaved(storable.message()));
    return outcome;
  }
  outcome.checked = true;
  if (launch->administrator_password_made) made_password_ = launch->values.administrator_password;
  // Saved first, as the earlier tool did: a server that fails to start leaves
  // the settings kept, and one whose save failed still starts.
  outcome.saved = UlozitNastaveni();
  if (!outcome.saved.ok()) ui_.ShowMessage(SettingsNotSaved(outcome.saved.message()));
  if (launch->administrator_password_made) {
    ui_.ShowMessage(AdministratorPasswordMade(made_password_));
  }
  platform::Status started = start(*launch);
  if (!started.ok()) {
    ui_.ShowMessage(ServerStartFailed(started.message()));
    return outcome;
  }
  outcome.started = std::move(launch);
  return outcome;
}

void MainWindow::cmdExit_Click() {
  platform::Status saved = UlozitNastaveni();
  if (!saved.ok()) ui_.ShowMessage(SettingsNotSaved(saved.message()));
}

void MainWindow::lblClear_Click() {
  if (ui_.AskYesNo(kClearAllQuestion)) SmazatNastaveni();
}

void MainWindow::cmdBrowseMaps_Click() {
  if (!HoldsGame(GetPathOfZarn(store_))) {
    ui_.ShowMessage(kInvalidGameFolder);
    return;
  }
  MapDialog dialog(store_, own_folder_, ui_);
  dialog.Form_Load();
  ui_.ShowMapDialog(dialog);
  if (dialog.accepted()) controls_.txtMap = dialog.chosen_map();
}

void MainWindow::cmdMode_Click() {
  ModeDialog dialog(own_folder_, ui_);
  dialog.Form_Load();
  ui_.ShowModeDialog(dialog);
  if (dialog.accepted()) controls_.txtMode = dialog.chosen_mode();
}

void MainWindow::cmdSetPath_Click() {
  PathDialog dialog(store_, ui_);
  dialog.Form_Load();
  ui_.ShowPathDialog(dialog);
}

void MainWindow::cmdManage_Click() {
  if (!platform::StartProcess(MapManagerExecutable(GetPathOfZarn(store_)), "").ok()) {
    ui_.ShowMessage(kMapManagerFailed);
  }
}

void MainWindow::cmdAbout_Click() { ui_.ShowAboutDialog(); }

void MainWindow::NacistNastaveni() { Load(store_.ReadAll(kApplication)); }

void MainWindow::Load(const platform::SettingsSnapshot& stored) {
  controls_ = LoadServerSettings(stored);
  made_password_ = LoadMadeAdministratorPassword(stored);
}

platform::Status MainWindow::UlozitNastaveni() {
  return SaveServerSettings(store_, controls_, made_password_);
}

void MainWindow::SmazatNastaveni() { controls_ = DefaultSettings(); }

}  // namespace hostdeck
