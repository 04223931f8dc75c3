// The game folder: where the game is installed, as the operator last set it,
// and the game files Hostdeck looks for in it. Every path is the folder
// followed by a relative path written with Windows separators ("\system\ucc.exe");
// on POSIX the files are found whatever the case of their names.
#pragma once

#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace hostdeck {

// The game folder when none is stored: Halvane\ZARN in the Program Files folder
// (on POSIX, inside the Wine prefix).
std::string DefaultGameFolder();

// The stored game folder, read afresh on every call, or DefaultGameFolder().
// Neither checks nor changes the text, and never writes the default.
std::string GetPathOfZarn(const platform::SettingsStore& store);

// `relative` (beginning with a backslash) inside `game_folder`, in the
// platform's spelling.
std::string GameFile(std::string_view game_folder, std::string_view relative);

// Whether the folder holds the game: its \system\zarn.exe exists.
bool HoldsGame(std::string_view game_folder);
// Whether the folder holds the patch's server package: its \server\ucc.exe exists.
bool HoldsServerPackage(std::string_view game_folder);
// Whether the folder holds the patch's own maps, which the unofficial maps need.
bool HoldsPatchMaps(std::string_view game_folder);

// The dedicated server program, \system\ucc.exe.
std::string ServerExecutable(std::string_view game_folder);
// The map manager program, \maps\mapinstaller.exe.
std::string MapManagerExecutable(std::string_view game_folder);
// A map file of the game's \maps folder.
std::string MapFile(std::string_view game_folder, std::string_view map_file);
// The folder of the unofficial maps, \maps\list.
std::string UnofficialMapsFolder(std::string_view game_folder);

}  // namespace hostdeck
