/*
 * Puts ModeDialog's mode list on screen as frmModes. Selecting or double-clicking passes the index
 * to the model, and OK closes only when the model accepts it.
 */
#include "launcher/win32/mode_dialog_view.h"

#include "launcher/gui/forms.h"

namespace hostdeck::win32 {

ModeDialogView::ModeDialogView(ModeDialog& dialog)
    : ui::win32::FormWindow(gui::ModesForm()), dialog_(dialog) {}

void ModeDialogView::OnLoad() {
  ShowList("filModes", dialog_.filModes().names(), dialog_.filModes().selected_index());
}

void ModeDialogView::Ok() {
  // On refusal the window stays open and is not redrawn.
  if (dialog_.cmdOk_Click()) Close();
}

void ModeDialogView::OnClick(std::string_view name) {
  if (name == "cmdOk") Ok();
  if (name == "cmdCancel") Close();
}

void ModeDialogView::OnListSelect(std::string_view, int index) { dialog_.filModes().Select(index); }

void ModeDialogView::OnListDoubleClick(std::string_view, int index) {
  dialog_.filModes().Select(index);
  Ok();
}

}  // namespace hostdeck::win32
