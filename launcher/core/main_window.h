// MainWindow: the model of Hostdeck's main window (frmInterface). It holds the
// texts and ticks of the setting controls and runs every handler over the
// Actions; the Win32 window only mirrors the controls, forwards clicks, and
// ends the program when a handler says so. Messages, the "Clear all" question
// and the dialogs reach the operator through the UiPort.
#pragma once

#include <string>

#include "launcher/core/actions.h"
#include "launcher/core/launch.h"
#include "launcher/core/server_settings.h"
#include "launcher/core/ui_port.h"
#include "platform/settings_store.h"

namespace hostdeck {

class MainWindow {
 public:
  // `own_folder`: the folder that holds the running program (MapList, Modes);
  // `store`: the settings of `instance` ("" the default one).
  MainWindow(platform::SettingsStore& store, std::string own_folder, UiPort& ui,
             std::string instance = {});

  // The controls. Front ends write what the operator types and show what the
  // handlers leave; the map and mode boxes are locked against typing.
  ServerSettings& controls() { return actions_.settings(); }
  const ServerSettings& controls() const { return actions_.settings(); }

  // Loads the settings in one read; settings that cannot be read are reported
  // (the controls then show what could be read, the rest at its default, and
  // the store refuses every save).
  void Form_Load();

  // "Launch server": the launch (Actions::Launch), with the server started on
  // its own. Once the server has started the program ends without saving
  // again; when a check refused or a value could not be stored, the window
  // stays and nothing is saved; when the start failed (reported), the window
  // stays with the settings saved. An administrator password made for this
  // launch is told to the operator before the start.
  LaunchOutcome cmdLaunch_Click();

  // "Exit", and any closing of the window: saves; the caller then ends the
  // program. A failed save is reported first.
  void cmdExit_Click();
  void Form_QueryUnload() { cmdExit_Click(); }

  // "Clear all": asks, and on Yes puts every control back to its default.
  void lblClear_Click();

  // "Choose map...": the map dialog, once the game folder is valid.
  void cmdBrowseMaps_Click();
  // "Choose mode...": the mode dialog; nothing is tested first.
  void cmdMode_Click();
  // "Set ZARN path...": the game folder dialog.
  void cmdSetPath_Click();
  // "Manage unofficial maps": starts the game's map manager, untested.
  void cmdManage_Click();
  // "About...".
  void cmdAbout_Click();

 private:
  Actions actions_;
  UiPort& ui_;
};

}  // namespace hostdeck
