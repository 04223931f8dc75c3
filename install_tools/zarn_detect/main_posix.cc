// ZARNDetect without a window system: what it has to tell, when anything, goes
// to standard output, where the installer that started it shows it.
#include <cstdio>

#include "install_tools/core/installation_probe.h"
#include "platform/own_folder.h"

int main() {
  install_tools::ProbeOutcome outcome = install_tools::ProbeInstallation(platform::OwnFolder());
  std::string text = install_tools::ShownText(outcome);
  if (!text.empty()) std::printf("%s\n", text.c_str());
  return install_tools::ExitStatus(outcome);
}
