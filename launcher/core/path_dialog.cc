/*
 * Opens on the game folder from Actions; OK passes path_ to SetGameFolder, which may trim it, then
 * shows the outcome.
 */
#include "launcher/core/path_dialog.h"

namespace hostdeck {

PathDialog::PathDialog(Actions& actions, UiPort& ui) : actions_(actions), ui_(ui) {}

void PathDialog::Form_Load() { path_ = actions_.GameFolder(); }

bool PathDialog::cmdOk_Click() { return ShowOutcome(ui_, actions_.SetGameFolder(&path_)); }

}  // namespace hostdeck
