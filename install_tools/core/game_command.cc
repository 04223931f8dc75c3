/*
 * Builds the game's start command: the executable in the parent of the program's folder, with
 * arguments passed through unchanged.
 */
#include "install_tools/core/game_command.h"

#include "install_tools/core/own_folder_cut.h"
#include "platform/files.h"

namespace install_tools {

GameCommand BuildGameCommand(std::string_view own_folder, std::string_view arguments) {
  return {CutEnd(own_folder, 6) + platform::NativeRelativePath("system\\ZARN.exe"),
          std::string(arguments)};
}

}  // namespace install_tools
