// Hostdeck.exe: the main window over the core, and the message loop.
// "/instance NAME" opens the settings of the instance NAME.
#include <windows.h>

#include <memory>

#include "launcher/core/instances.h"
#include "launcher/core/main_window.h"
#include "launcher/gui/forms.h"
#include "launcher/win32/main_window_view.h"
#include "launcher/win32/windows_ui.h"
#include "platform/command_line.h"
#include "platform/own_folder.h"
#include "platform/settings_store.h"

// The command line is parsed before anything else, so a bad argument is reported before any
// settings store is opened.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  hostdeck::win32::WindowsUi ui;
  hostdeck::WindowArguments arguments = hostdeck::ParseWindowArguments(
      platform::SplitArguments(platform::ArgumentsOf(GetCommandLineA())));
  if (arguments.error) {
    ui.ShowMessage(*arguments.error);
    // Ending here keeps a rejected instance name from creating settings of its own.
    return 1;
  }
  std::unique_ptr<platform::SettingsStore> store =
      platform::SettingsStore::ForCurrentUser(arguments.instance);
  hostdeck::MainWindow model(*store, platform::OwnFolder(), ui, arguments.instance);
  hostdeck::win32::MainWindowView window(model);
  if (!window.Open(nullptr)) return 1;
  // An instance's window is captioned with the main caption followed by the instance name, for
  // example " - ctf-2".
  if (!arguments.instance.empty()) {
    SetWindowTextA(
        window.hwnd(),
        hostdeck::InstanceCaption(hostdeck::gui::kMainCaption, arguments.instance).c_str());
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // IsDialogMessageA gives the window its tab order, Enter for the default button, and Escape.
    // Once the window is destroyed its handle is null, and messages are dispatched as usual.
    if (window.hwnd() == nullptr || !IsDialogMessageA(window.hwnd(), &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // The exit code is the wParam of WM_QUIT, which is the 0 posted from WM_DESTROY.
  return static_cast<int>(message.wParam);
}
