/*
 * Inspects the folders around the program's own maps folder and applies the matching changes. A
 * marker file stops all work; otherwise a minimal installation and a wrong folder are each
 * detected, each removes its own files and sets a message. The map list and configuration rewrite
 * run only when no message is set. Every failed change is appended to the outcome through Note, so
 * later steps still run, and ShownText and ExitStatus turn the outcome into what the operator
 * sees.
 */
#include "install_tools/core/installation_probe.h"

#include "install_tools/core/config_rewrite.h"
#include "install_tools/core/own_folder_cut.h"
#include "platform/files.h"

namespace install_tools {
namespace {

using platform::NativeRelativePath;

void Note(platform::Status status, ProbeOutcome* outcome) {
  if (!status.ok()) outcome->failures.push_back(status.message());
}

// The installed map lists, replaced by the one that fits the installation.
void InstallMapList(const std::string& source, const std::string& game, ProbeOutcome* outcome) {
  // A missing source leaves both lists as they are and reports nothing.
  if (!platform::FileExist(source)) return;
  // Both copies are tried even when the first fails, and each failure is noted on its own.
  for (std::string_view list : {"\\system\\MapList.ini", "\\server\\MapList.ini"}) {
    Note(platform::CopyFileReplacing(source, game + NativeRelativePath(list)), outcome);
  }
}

void Remove(const std::string& path, ProbeOutcome* outcome) {
  if (platform::FileExist(path)) Note(platform::RemoveFile(path), outcome);
}

}  // namespace

std::string GameFolderOfMaps(std::string_view own_folder) { return CutEnd(own_folder, 5); }

ProbeOutcome ProbeInstallation(const std::string& own_folder) {
  ProbeOutcome outcome;
  const std::string game = GameFolderOfMaps(own_folder);
  auto in_maps = [&](std::string_view relative) {
    return own_folder + NativeRelativePath(relative);
  };
  auto in_game = [&](std::string_view relative) { return game + NativeRelativePath(relative); };

  // With the marker present nothing is checked or changed and the outcome stays empty, even in a
  // minimal installation in the wrong folder.
  if (platform::FileExist(in_maps("\\List\\ZARN.MSL"))) return outcome;

  if (!platform::FileExist(in_game("\\SOUNDS\\PC\\USA02.hsc"))) {
    outcome.message = kMinimalInstallationMessage;
    InstallMapList(in_maps("\\MapListLite.zarn"), game, &outcome);
    for (std::string_view map :
         {"\\dm_spads.unr", "\\dm_base.unr", "\\dm_testpath.unr", "\\dm_losttemple.unr"}) {
      Remove(in_maps(map), &outcome);
    }
  }
  // Tested even after the minimal check: the minimal removals stay done, and this message replaces
  // the minimal one.
  if (!platform::FileExist(in_maps("\\DM_Banque.unr"))) {
    outcome.message = kWrongFolderMessage;
    Remove(in_maps("\\MapInstaller.exe"), &outcome);
    Remove(in_game("\\server\\zarned.exe"), &outcome);
    Remove(in_game("\\server\\ucc.exe"), &outcome);
  }
  // Either message skips the full map list and the configuration rewrite.
  if (!outcome.message.empty()) return outcome;

  InstallMapList(in_maps("\\MapListFull.ZARN"), game, &outcome);
  // Tested under one spelling and written under another, which names the same
  // file and is the name the replaced file takes on Windows.
  constexpr std::string_view kConfigs[][2] = {{"\\SYSTEM\\ZARN.INI", "\\system\\ZARN.ini"},
                                              {"\\SYSTEM\\DEFAULT.INI", "\\system\\DEFAULT.ini"}};
  for (const auto& [tested, written] : kConfigs) {
    // A missing configuration file is skipped silently; a failed rewrite is noted.
    if (platform::FileExist(in_game(tested))) Note(RewriteConfigFile(in_game(written)), &outcome);
  }
  return outcome;
}

std::string ShownText(const ProbeOutcome& outcome) {
  std::string text = outcome.message;
  if (outcome.failures.empty()) return text;
  // A blank line separates the message from the failure heading; with no message the heading comes
  // first.
  if (!text.empty()) text += "\n\n";
  text += kChangesFailedMessage;
  for (const std::string& failure : outcome.failures) text += "\n" + failure;
  return text;
}

int ExitStatus(const ProbeOutcome& outcome) { return outcome.failures.empty() ? 0 : 1; }

}  // namespace install_tools
