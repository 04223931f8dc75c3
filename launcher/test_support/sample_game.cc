/*
 * Builds a throwaway game folder inside a temporary directory. It holds empty files for the game
 * and server executables and a set of maps, and the server is replaced by a program that records
 * its arguments. File turns a backslash-separated relative path into a path in that folder. Add
 * and Remove create or delete single files there, so a test can break or mend the folder.
 */
#include "launcher/test_support/sample_game.h"

#include <gtest/gtest.h>

#include "launcher/core/stored_settings.h"
#include "platform/files.h"

namespace hostdeck {

SampleGame::SampleGame(std::string_view folder) : folder_(dir_.str() + std::string(folder)) {
  for (std::string_view file :
       {"\\System\\ZARN.exe", "\\Server\\ucc.exe", "\\Maps\\DM_Amos.unr",
        "\\Maps\\DM_USA2_demo.unr", "\\Maps\\SB_USA2.unr", "\\Maps\\SB_Camp.unr",
        "\\Maps\\CTF_Snow.unr", "\\Maps\\dm_spads.unr", "\\Maps\\List\\DM-Arena.unr",
        "\\Maps\\List\\CTF_Bridge.unr"}) {
    Add(file);
  }
  testing_support::InstallRecordArgs(server());
}

std::filesystem::path SampleGame::File(std::string_view relative) const {
  return folder_ + platform::NativeRelativePath(relative);
}

void SampleGame::Add(std::string_view relative) const {
  testing_support::WriteFile(File(relative), "");
}

void SampleGame::Remove(std::string_view relative) const {
  std::filesystem::remove(File(relative));
}

void SampleGame::StoreAsGameFolder(platform::SettingsStore& store) const {
  platform::Status stored = SaveGameFolder(store, folder_);
  // ADD_FAILURE records the failure without returning, so the calling test carries on.
  if (!stored.ok()) ADD_FAILURE() << "cannot store the game folder: " << stored.message();
}

}  // namespace hostdeck
