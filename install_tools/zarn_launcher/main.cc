// The ZARN launcher: starts the game in the game folder with this program's own
// arguments and ends at once, silently, whatever happens. Built without a
// console or window on Windows.
#include "install_tools/core/game_command.h"
#include "platform/own_arguments.h"
#include "platform/own_folder.h"
#include "platform/process.h"

int main() {
  install_tools::GameCommand command =
      install_tools::BuildGameCommand(platform::OwnFolder(), platform::OwnArguments());
  // Nothing is reported: the launcher has no window to say it in.
  platform::StartProcess(command.executable, command.arguments).IgnoreError();
  return 0;
}
