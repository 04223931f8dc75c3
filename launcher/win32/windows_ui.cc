/*
 * Implements the core's messages, yes/no questions and dialogs with Windows message boxes and
 * modal form windows. Each is owned by the currently active window, so it sits over whichever
 * window the operator is using.
 */
#include "launcher/win32/windows_ui.h"

#include <windows.h>

#include <string>

#include "launcher/win32/about_dialog_view.h"
#include "launcher/win32/map_dialog_view.h"
#include "launcher/win32/mode_dialog_view.h"
#include "launcher/win32/path_dialog_view.h"

namespace hostdeck::win32 {
namespace {

int Box(std::string_view text, UINT type) {
  std::string caption(kCaption);
  // The view is copied into a std::string because MessageBoxA needs a NUL-terminated text.
  return MessageBoxA(GetActiveWindow(), std::string(text).c_str(), caption.c_str(), type);
}

}  // namespace

void WindowsUi::ShowMessage(const Message& message) {
  // Any icon other than warning or information shows the stop sign.
  UINT icon = MB_ICONSTOP;
  if (message.icon == hostdeck::Icon::kWarning) icon = MB_ICONEXCLAMATION;
  if (message.icon == hostdeck::Icon::kInformation) icon = MB_ICONINFORMATION;
  Box(message.text, MB_OK | icon);
}

bool WindowsUi::AskYesNo(std::string_view question) {
  return Box(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void WindowsUi::ShowMapDialog(MapDialog& dialog) {
  // The view is a temporary that lives only through this statement, so the dialog model outlives
  // its window.
  MapDialogView(dialog).ShowModal(GetActiveWindow());
}

void WindowsUi::ShowModeDialog(ModeDialog& dialog) {
  ModeDialogView(dialog).ShowModal(GetActiveWindow());
}

void WindowsUi::ShowPathDialog(PathDialog& dialog) {
  PathDialogView(dialog).ShowModal(GetActiveWindow());
}

void WindowsUi::ShowAboutDialog() { AboutDialogView().ShowModal(GetActiveWindow()); }

}  // namespace hostdeck::win32
