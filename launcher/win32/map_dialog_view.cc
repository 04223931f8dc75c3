/*
 * Puts MapDialog on screen as the frmMap form. Each click or list event goes to the model first.
 * ShowModel then redraws both option ticks, both lists and their enabled states from the model. OK
 * closes the window only when the model accepts it; a refusal redraws instead, so the operator
 * sees what the model changed.
 */
#include "launcher/win32/map_dialog_view.h"

#include "launcher/gui/forms.h"

namespace hostdeck::win32 {

MapDialogView::MapDialogView(MapDialog& dialog)
    : ui::win32::FormWindow(gui::MapForm()), dialog_(dialog) {}

FileList& MapDialogView::List(std::string_view name) {
  // Any name other than "lstOfficial" maps to the unofficial list.
  return name == "lstOfficial" ? dialog_.lstOfficial() : dialog_.filUnofficial();
}

void MapDialogView::ShowModel() {
  SetTicked("optOfficial", dialog_.optOfficial());
  // The two options always show opposite ticks.
  SetTicked("optUnofficial", !dialog_.optOfficial());
  Enable("optUnofficial", dialog_.optUnofficial_enabled());
  for (std::string_view name : {"lstOfficial", "filUnofficial"}) {
    ShowList(name, List(name).names(), List(name).selected_index());
    Enable(name, List(name).enabled());
  }
}

void MapDialogView::Ok() {
  if (dialog_.cmdOk_Click()) {
    Close();
  } else {
    ShowModel();
  }
}

void MapDialogView::OnClick(std::string_view name) {
  if (name == "optOfficial") {
    dialog_.optOfficial_Click();
  } else if (name == "optUnofficial" && dialog_.optUnofficial_enabled()) {
    dialog_.optUnofficial_Click();
  } else if (name == "cmdOk") {
    return Ok();
  } else if (name == "cmdCancel") {
    return Close();
  }
  ShowModel();
}

void MapDialogView::OnListSelect(std::string_view name, int index) { List(name).Select(index); }

void MapDialogView::OnListDoubleClick(std::string_view name, int index) {
  List(name).Select(index);
  Ok();
}

}  // namespace hostdeck::win32
