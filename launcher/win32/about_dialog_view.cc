/*
 * The About dialog keeps the authorship picture hidden until the hidden text box holds the code
 * word built from the lblThree text and the operator right-clicks the OK button. A subclass on
 * that button catches the right click. Reveal then compares the texts, grows the window to its
 * revealed height, shows the picture, and calls Load again to recentre.
 */
#include "launcher/win32/about_dialog_view.h"

#include <commctrl.h>

#include "launcher/gui/code_word.h"
#include "launcher/gui/forms.h"
#include "launcher/win32/picture.h"
#include "launcher/win32/resources.h"

namespace hostdeck::win32 {

AboutDialogView::AboutDialogView()
    : ui::win32::FormWindow(gui::AboutForm()), authorship_(LoadBitmapResource(IDB_AUTHORSHIP)) {}

void AboutDialogView::OnLoad() {
  ShowWindow(Control("imgPravost"), SW_HIDE);
  // The view's own pointer is passed as the subclass data, which is how the static procedure
  // reaches Reveal.
  SetWindowSubclass(Control("cmdOk"), &AboutDialogView::CloseButtonProcedure, 0,
                    reinterpret_cast<DWORD_PTR>(this));
  Load();
}

void AboutDialogView::Load() {
  Centre();
  code_word_ = gui::BuildCodeWord(Text("lblThree"));
}

void AboutDialogView::Reveal() {
  // The comparison is exact, so a word that differs only in letter case reveals nothing.
  if (Text("txtNeviditelny") != code_word_) return;
  SetOuterHeight(gui::kAboutRevealedHeightTwips);
  ShowWindow(Control("imgPravost"), SW_SHOW);
  Load();
}

void AboutDialogView::OnClick(std::string_view name) {
  if (name == "cmdOk") Close();
}

void AboutDialogView::OnDrawPicture(std::string_view name, HDC dc, const RECT& area) {
  if (name == "imgIkona") DrawProgramIcon(dc, area);
  if (name == "imgPravost") DrawStretched(dc, area, authorship_);
}

LRESULT CALLBACK AboutDialogView::CloseButtonProcedure(HWND button, UINT message, WPARAM wparam,
                                                       LPARAM lparam, UINT_PTR id, DWORD_PTR self) {
  if (message == WM_RBUTTONDOWN) reinterpret_cast<AboutDialogView*>(self)->Reveal();
  // The subclass is removed as the button is destroyed, and the message is still passed on below.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(button, &CloseButtonProcedure, id);
  return DefSubclassProc(button, message, wparam, lparam);
}

}  // namespace hostdeck::win32
