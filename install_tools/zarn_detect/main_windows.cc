// ZARNDetect: probes the installation around its own folder, the game's maps
// folder, and shows Form1 only when it has something to tell the operator.
#include <windows.h>

#include "install_tools/core/installation_probe.h"
#include "install_tools/zarn_detect/form1.h"
#include "platform/own_folder.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  install_tools::ProbeOutcome outcome = install_tools::ProbeInstallation(platform::OwnFolder());
  std::string text = install_tools::ShownText(outcome);
  if (text.empty()) return 0;
  // The window is there until OK, Enter, Esc or its close box ends the program.
  bool shown = zarn_detect::Form1(text, !outcome.failures.empty()).ShowModal(nullptr);
  return shown ? install_tools::ExitStatus(outcome) : 1;
}
