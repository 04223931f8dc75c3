/*
 * Builds each game path by appending a backslash-written relative path, converted by
 * platform::NativeRelativePath, to the folder text as given, with no separator added. The Holds
 * checks test one file's existence each through platform::FileExist. The folder comes from the
 * stored setting under kGameFolderReadSection, with DefaultGameFolder as the fallback.
 */
#include "launcher/core/game_folder.h"

#include "launcher/core/stored_settings.h"
#include "platform/files.h"

namespace hostdeck {

std::string DefaultGameFolder() {
  return platform::ProgramFilesFolder() + platform::NativeRelativePath("\\Halvane\\ZARN");
}

std::string GetPathOfZarn(const platform::SettingsStore& store) {
  return store.Read(kApplication, kGameFolderReadSection, kGameFolderKey, DefaultGameFolder());
}

std::string GameFile(std::string_view game_folder, std::string_view relative) {
  return std::string(game_folder) + platform::NativeRelativePath(relative);
}

bool HoldsGame(std::string_view game_folder) {
  return platform::FileExist(GameFile(game_folder, "\\system\\zarn.exe"));
}

bool HoldsServerPackage(std::string_view game_folder) {
  return platform::FileExist(GameFile(game_folder, "\\server\\ucc.exe"));
}

bool HoldsPatchMaps(std::string_view game_folder) {
  return platform::FileExist(GameFile(game_folder, "\\maps\\dm_spads.unr"));
}

std::string ServerExecutable(std::string_view game_folder) {
  return GameFile(game_folder, "\\system\\ucc.exe");
}

std::string MapManagerExecutable(std::string_view game_folder) {
  return GameFile(game_folder, "\\maps\\mapinstaller.exe");
}

std::string MapFile(std::string_view game_folder, std::string_view map_file) {
  // Only "\maps\" is converted; `map_file` is appended as it stands.
  return GameFile(game_folder, "\\maps\\") + std::string(map_file);
}

std::string UnofficialMapsFolder(std::string_view game_folder) {
  return GameFile(game_folder, "\\maps\\list");
}

}  // namespace hostdeck
