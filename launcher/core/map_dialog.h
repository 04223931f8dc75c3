// MapDialog: the model of the map selection dialog (frmMap). The operator picks
// an official map by its display name from the MapList folder beside the
// program, or, when the patch maps are installed, an unofficial map file from
// the game's \maps\list folder. OK chooses it for the main window's map box
// (Actions::ChooseOfficialMap, ChooseUnofficialMap).
#pragma once

#include "launcher/core/actions.h"
#include "launcher/core/file_list.h"
#include "launcher/core/ui_port.h"

namespace hostdeck {

class MapDialog {
 public:
  // REQUIRES: `actions` and `ui` outlive the dialog.
  MapDialog(Actions& actions, UiPort& ui);

  // Fills both lists afresh. Without the patch map \maps\dm_spads.unr the
  // unofficial kind cannot be chosen and the official list drops the names
  // with a dot, the patch's own maps.
  void Form_Load();

  // The option buttons; exactly one is selected.
  bool optOfficial() const { return official_; }
  bool optUnofficial_enabled() const { return unofficial_enabled_; }
  void optOfficial_Click();
  // Re-reads the unofficial folder. REQUIRES: optUnofficial_enabled().
  void optUnofficial_Click();

  FileList& lstOfficial() { return official_list_; }
  FileList& filUnofficial() { return unofficial_list_; }

  // The OK button, Enter, or a double click on an entry of either list. True
  // when the dialog closes with the map chosen; false after the warning, with
  // the lists as they were.
  bool cmdOk_Click();

 private:
  Actions& actions_;
  UiPort& ui_;
  FileList official_list_;
  FileList unofficial_list_;
  bool official_ = true;
  bool unofficial_enabled_ = true;
};

}  // namespace hostdeck
