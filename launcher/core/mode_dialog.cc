/*
 * Fills modes_ through Actions on load; OK passes the selected name to ChooseMode and shows the
 * outcome.
 */
#include "launcher/core/mode_dialog.h"

namespace hostdeck {

ModeDialog::ModeDialog(Actions& actions, UiPort& ui) : actions_(actions), ui_(ui) {}

void ModeDialog::Form_Load() { actions_.FillModes(&modes_); }

bool ModeDialog::cmdOk_Click() {
  return ShowOutcome(ui_, actions_.ChooseMode(modes_.selected_name()));
}

}  // namespace hostdeck
