// The installation probe of ZARNDetect, which the patch installer runs once
// from the game's maps folder: it recognises a minimal game installation and a
// wrong target folder, removes the patch files that do not fit, installs the
// matching map list and switches map downloads on in the configuration files.
// A step whose file is not there (a source to copy, a file to delete or to
// rewrite) is skipped as the earlier tool skipped it; a change that fails (a
// full disk, no permission) is skipped too, but reported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace install_tools {

inline constexpr std::string_view kMinimalInstallationMessage =
    "The patch installer has detected that you have installed ZARN with minimal installation. "
    "That means no new maps support. To enable the new maps support, please reinstall ZARN with "
    "full installation and apply this patch again.";
inline constexpr std::string_view kWrongFolderMessage =
    "You have entered an incorrect path for the ZARN Patch 1.4 installation. Please restart the "
    "ZARN Patch 1.4 installer and select the right directory that contains the ZARN game.";

// The game folder of a program in its maps folder: the own folder less its last
// five characters (the "\maps" or "/maps" ending).
std::string GameFolderOfMaps(std::string_view own_folder);

inline constexpr std::string_view kChangesFailedMessage =
    "Some changes the patch needs could not be made. Make room on the disk or grant the "
    "permission, then run the patch installer again:";

struct ProbeOutcome {
  // One of the two messages above, or empty (then the configuration files
  // have been rewritten, as far as they could be).
  std::string message;
  // Why each change that could not be made failed, in the order tried.
  std::vector<std::string> failures;
};

// Probes and adapts the installation around `own_folder`, the folder of the
// running ZARNDetect.
ProbeOutcome ProbeInstallation(const std::string& own_folder);

// What ZARNDetect tells the operator: the message, then kChangesFailedMessage
// with the failures, one a line; empty when there is nothing to tell.
std::string ShownText(const ProbeOutcome& outcome);

// ZARNDetect's exit status: 0, or 1 when a change could not be made.
int ExitStatus(const ProbeOutcome& outcome);

}  // namespace install_tools
