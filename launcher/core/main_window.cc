/*
 * Wires each handler of the main window to one Actions call and shows its outcome through the
 * UiPort.
 */
#include "launcher/core/main_window.h"

#include "launcher/core/instances.h"
#include "launcher/core/map_dialog.h"
#include "launcher/core/mode_dialog.h"
#include "launcher/core/path_dialog.h"

namespace hostdeck {

// The guard is installed at construction, so every launch from this window checks other instances'
// running servers. It keeps a reference to store, which must outlive the window.
MainWindow::MainWindow(platform::SettingsStore& store, std::string own_folder, UiPort& ui,
                       std::string instance)
    : actions_(store, std::move(own_folder)), ui_(ui) {
  // Not onto the port of another instance's server.
  actions_.set_port_guard(OtherInstancesPortGuard(store, std::move(instance)));
}

void MainWindow::Form_Load() { ShowOutcome(ui_, actions_.Load()); }

LaunchOutcome MainWindow::cmdLaunch_Click() {
  // The callback shows messages while the launch runs. The final outcome is shown after Launch
  // returns and is also handed back, so the front end can decide whether to end the program.
  LaunchOutcome outcome = actions_.Launch(
      StartServerAlone, [this](const Message& message) { ui_.ShowMessage(message); });
  ShowOutcome(ui_, outcome);
  return outcome;
}

void MainWindow::cmdExit_Click() { ShowOutcome(ui_, actions_.Save()); }

void MainWindow::lblClear_Click() {
  // Declining leaves the controls as they were. Nothing here writes to the store, which changes
  // only on the next save.
  if (ui_.AskYesNo(kClearAllQuestion)) actions_.ClearAll();
}

void MainWindow::cmdBrowseMaps_Click() {
  // The map dialog opens only when the game folder check passed; otherwise its message is all the
  // operator sees.
  if (!ShowOutcome(ui_, actions_.CheckGameFolder())) return;
  MapDialog dialog(actions_, ui_);
  dialog.Form_Load();
  ui_.ShowMapDialog(dialog);
}

void MainWindow::cmdMode_Click() {
  ModeDialog dialog(actions_, ui_);
  dialog.Form_Load();
  ui_.ShowModeDialog(dialog);
}

void MainWindow::cmdSetPath_Click() {
  PathDialog dialog(actions_, ui_);
  dialog.Form_Load();
  ui_.ShowPathDialog(dialog);
}

void MainWindow::cmdManage_Click() { ShowOutcome(ui_, actions_.StartMapManager()); }

void MainWindow::cmdAbout_Click() { ui_.ShowAboutDialog(); }

}  // namespace hostdeck
