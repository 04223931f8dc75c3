/*
 * Fills both lists through Actions on load, enables only the list of the clicked option button,
 * and on OK passes the active list's selected name to Actions, returning what ShowOutcome makes of
 * the result.
 */
#include "launcher/core/map_dialog.h"

namespace hostdeck {

MapDialog::MapDialog(Actions& actions, UiPort& ui) : actions_(actions), ui_(ui) {}

void MapDialog::Form_Load() {
  unofficial_list_.set_enabled(false);
  unofficial_enabled_ = actions_.UnofficialMapsOffered();
  if (unofficial_enabled_) actions_.FillUnofficialMaps(&unofficial_list_);
  actions_.FillOfficialMaps(&official_list_);
}

void MapDialog::optOfficial_Click() {
  official_ = true;
  official_list_.set_enabled(true);
  unofficial_list_.set_enabled(false);
}

void MapDialog::optUnofficial_Click() {
  official_ = false;
  // Refilled on every click, so files added after Form_Load appear.
  actions_.FillUnofficialMaps(&unofficial_list_);
  unofficial_list_.set_enabled(true);
  official_list_.set_enabled(false);
}

bool MapDialog::cmdOk_Click() {
  return ShowOutcome(ui_, official_
                              ? actions_.ChooseOfficialMap(official_list_.selected_name())
                              : actions_.ChooseUnofficialMap(unofficial_list_.selected_name()));
}

}  // namespace hostdeck
