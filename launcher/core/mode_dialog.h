// ModeDialog: the model of the game mode selection dialog (frmModes). It lists
// the names in the Modes folder beside the program that contain no dot; OK
// chooses the selected one for the main window's mode box
// (Actions::ChooseMode). Whether the catalogue knows it is decided only at
// launch.
#pragma once

#include "launcher/core/actions.h"
#include "launcher/core/file_list.h"
#include "launcher/core/ui_port.h"

namespace hostdeck {

class ModeDialog {
 public:
  // REQUIRES: `actions` and `ui` outlive the dialog.
  ModeDialog(Actions& actions, UiPort& ui);

  // Reads the Modes folder afresh.
  void Form_Load();

  FileList& filModes() { return modes_; }

  // The OK button, Enter, or a double click on an entry. True when the dialog
  // closes with the mode chosen; false after the warning.
  bool cmdOk_Click();

 private:
  Actions& actions_;
  UiPort& ui_;
  FileList modes_;
};

}  // namespace hostdeck
