/*
 * Tests ZARNDetect's probe and the built program against a fake game tree. Each parameterised run
 * builds a full installation, applies one case's change, and derives the expected tree by editing
 * a snapshot taken before the run. It then calls the probe in-process or runs the program from the
 * maps folder, and compares the whole tree afterwards, so stray and missing entries show. Further
 * tests fill a small disk, kill the program at random moments, and check how the game folder is
 * derived.
 */
#include "install_tools/core/installation_probe.h"

#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "testing/kill_rounds.h"
#include "testing/private_mount.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/handles.h"
#else
#include <sys/stat.h>
#endif

namespace install_tools {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Every entry of an installation: relative path -> bytes, or a mark for what is
// not a regular file.
using testing_support::Files;

// Keys use forward slashes relative to the root, so the same expectations hold on every platform.
Files Snapshot(const fs::path& root) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    std::string name = fs::relative(entry.path(), root).generic_string();
    // Folders and other non-files get marks, so an entry replaced by a folder or a FIFO still
    // compares unequal to a file.
    if (entry.is_directory()) {
      files[name] = "<folder>";
    } else if (entry.is_regular_file()) {
      files[name] = ReadFile(entry.path());
    } else {
      files[name] = "<not a file>";
    }
  }
  return files;
}

// The lower-case key must stay unreplaced, and the byte above 0x7F must pass through untouched.
const std::string kZarnIni =
    "[Engine.GameEngine]\r\nAllowDownloads=False\r\n[URL]\r\nName=Gr\xfcn\r\nallowdownloads="
    "False\r\n";
const std::string kZarnIniRewritten =
    "\r\n[Engine.GameEngine]\r\nAllowDownloads=True\r\n[URL]\r\nName=Gr\xfcn\r\nallowdownloads="
    "False\r\n";
// A lone CR and no final terminator: the rewrite adds an LF after the CR and a CR LF at the end.
const std::string kDefaultIni = "[Engine.GameEngine]\rAllowDownloads=False";
const std::string kDefaultIniRewritten = "\r\n[Engine.GameEngine]\r\nAllowDownloads=True\r\n";
// The two lists differ in content, so the expectation shows which one was installed.
const std::string kLiteList = "[Lite]\r\nDM_Banque\r\n";
const std::string kFullList = "[Full]\r\nDM_Banque\r\nDM_Spads\r\n";

// A full game installation in the right folder, with the patch files copied in;
// names in the mixed case an installation has.
void BuildInstallation(const fs::path& game) {
  // The probe names these maps in lower case, so the expectations require it to find them under
  // their other spellings; CTF_Snow.unr is never touched.
  for (const char* map : {"DM_Banque.unr", "dm_spads.unr", "DM_Base.unr", "dm_testpath.unr",
                          "DM_LostTemple.unr", "CTF_Snow.unr"}) {
    WriteFile(game / "Maps" / map, std::string("map ") + map);
  }
  WriteFile(game / "Maps" / "MapInstaller.exe", "map manager");
  WriteFile(game / "Maps" / "MapListLite.zarn", kLiteList);
  WriteFile(game / "Maps" / "MapListFull.ZARN", kFullList);
  WriteFile(game / "Sounds" / "PC" / "USA02.hsc", "sound");
  WriteFile(game / "System" / "ZARN.exe", "game");
  // The old lists let the comparison see whether a list was replaced.
  WriteFile(game / "System" / "MapList.ini", "[Old]\r\n");
  WriteFile(game / "System" / "ZARN.ini", kZarnIni);
  WriteFile(game / "System" / "Default.ini", kDefaultIni);
  WriteFile(game / "Server" / "MapList.ini", "[Old server]\r\n");
  WriteFile(game / "Server" / "zarned.exe", "server package");
  WriteFile(game / "Server" / "ucc.exe", "server package");
}

void InstalledMapLists(Files& f, const std::string& list) {
  // Both targets receive the same source.
  f["System/MapList.ini"] = list;
  f["Server/MapList.ini"] = list;
}
void FullInstallation(Files& f) {
  // What a run with no message and no failure leaves: full lists and both configuration files
  // rewritten.
  InstalledMapLists(f, kFullList);
  f["System/ZARN.ini"] = kZarnIniRewritten;
  f["System/Default.ini"] = kDefaultIniRewritten;
}
void MinimalInstallation(Files& f) {
  // Lite lists installed and four patch maps removed; the configuration files stay, because the
  // message stops the rewrite.
  InstalledMapLists(f, kLiteList);
  for (const char* map : {"dm_spads.unr", "DM_Base.unr", "dm_testpath.unr", "DM_LostTemple.unr"}) {
    f.erase(std::string("Maps/") + map);
  }
}
void WrongFolder(Files& f) {
  // Only these three files go; the map lists and configuration files stay.
  for (const char* file : {"Maps/MapInstaller.exe", "Server/zarned.exe", "Server/ucc.exe"}) {
    f.erase(file);
  }
}
void FullInstallationButZarnIni(Files& f) {
  // Keeps whatever the snapshot held for ZARN.ini, a folder or FIFO mark included, while the rest
  // is expected as in a full run.
  std::string zarn_ini = f["System/ZARN.ini"];
  FullInstallation(f);
  f["System/ZARN.ini"] = zarn_ini;
}

// Held while the probe runs; released before the files are compared.
using Hold = std::shared_ptr<void>;

struct ProbeCase {
  const char* name;
  // Runs after BuildInstallation and before the expected snapshot is taken.
  std::function<void(const fs::path& game)> prepare;
  std::string_view message;
  // Edits the snapshot into what the tree must look like after the run.
  std::function<void(Files&)> expect;
  // A name in the reason of each change that could not be made, in order.
  std::vector<std::string> failing = {};
  // Taken after the files to expect have been read.
  std::function<Hold(const fs::path& game)> hold = [](const fs::path&) { return nullptr; };
};

// The POSIX spelling of the path; the probe itself names it in upper case.
fs::path ZarnIni(const fs::path& game) { return game / "System" / "ZARN.ini"; }

void MakeReadOnly(const fs::path& file) {
  // Clears every write bit, so a rewrite or copy onto the file must fail and be reported.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

#ifdef _WIN32
// Another program holds the file open and lets nobody else in.
void MakeUnreadable(const fs::path&) {}
Hold HoldUnreadable(const fs::path& game) {
  // Share mode 0 denies every other open, reads included, while this handle lives; the shared_ptr
  // keeps it until the Hold is reset.
  auto file = std::make_shared<platform::KernelHandle>(
      CreateFileA(ZarnIni(game).string().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_NE(file->Get(), INVALID_HANDLE_VALUE);
  return file;
}
#else
// A pipe without a writer: reading it would wait forever. (Permissions cannot
// keep root, who runs the checks, from reading.)
void MakeUnreadable(const fs::path& game) {
  fs::remove(ZarnIni(game));
  // The FIFO stays where the file was; Snapshot records it as not a file, and the case expects a
  // failure naming ZARN.ini.
  EXPECT_EQ(mkfifo(ZarnIni(game).c_str(), 0644), 0);
}
// On POSIX the FIFO itself is the obstacle, so nothing needs holding.
Hold HoldUnreadable(const fs::path&) { return nullptr; }
#endif

const std::vector<ProbeCase>& Cases() {
  // Static, so that Runs, PrintTo and the test names all index the same list.
  static const std::vector<ProbeCase> cases = {
      {"FullInstallationInTheRightFolder", [](const fs::path&) {}, "", FullInstallation},
      {"MinimalInstallation",
       [](const fs::path& game) { fs::remove(game / "Sounds" / "PC" / "USA02.hsc"); },
       kMinimalInstallationMessage, MinimalInstallation},
      {"WrongFolder", [](const fs::path& game) { fs::remove(game / "Maps" / "DM_Banque.unr"); },
       kWrongFolderMessage, WrongFolder},
      {"WrongFolderWithMinimalInstallation",
       [](const fs::path& game) {
         fs::remove(game / "Maps" / "DM_Banque.unr");
         fs::remove(game / "Sounds" / "PC" / "USA02.hsc");
       },
       kWrongFolderMessage,
       [](Files& f) {
         MinimalInstallation(f);
         WrongFolder(f);
       }},
      {"MarkerPresent",
       [](const fs::path& game) {
         // The marker outweighs both other conditions set up here; only the marker itself is new
         // in the expectation.
         WriteFile(game / "Maps" / "List" / "ZARN.MSL", "");
         fs::remove(game / "Maps" / "DM_Banque.unr");
         fs::remove(game / "Sounds" / "PC" / "USA02.hsc");
       },
       "", [](Files&) {}},
      {"DefaultIniMissing",
       [](const fs::path& game) { fs::remove(game / "System" / "Default.ini"); }, "",
       [](Files& f) {
         InstalledMapLists(f, kFullList);
         f["System/ZARN.ini"] = kZarnIniRewritten;
       }},
      {"ConfigurationUnreadable",
       MakeUnreadable,
       "",
       FullInstallationButZarnIni,
       {"ZARN.ini"},
       HoldUnreadable},
      {"ConfigurationReadOnly",
       [](const fs::path& game) { MakeReadOnly(ZarnIni(game)); },
       "",
       FullInstallationButZarnIni,
       {"ZARN.ini"}},
      {"ConfigurationIsAFolder",
       [](const fs::path& game) {
         fs::remove(ZarnIni(game));
         // The case expects no failure: the folder in ZARN.ini's place stays and nothing is
         // reported.
         fs::create_directory(ZarnIni(game));
       },
       "", FullInstallationButZarnIni},
      {"MapListReadOnlyTheRestIsDone",
       [](const fs::path& game) { MakeReadOnly(game / "System" / "MapList.ini"); },
       "",
       [](Files& f) {
         // Only the System copy fails; the Server copy and both rewrites still happen.
         std::string system_list = f["System/MapList.ini"];
         FullInstallation(f);
         f["System/MapList.ini"] = system_list;
       },
       {"MapList.ini"}},
      {"PatchMapReadOnlyInAMinimalInstallation",
       [](const fs::path& game) {
         fs::remove(game / "Sounds" / "PC" / "USA02.hsc");
         // Only this removal fails; the other three patch maps still go.
         MakeReadOnly(game / "Maps" / "dm_testpath.unr");
       },
       kMinimalInstallationMessage,
       [](Files& f) {
         std::string kept = f["Maps/dm_testpath.unr"];
         MinimalInstallation(f);
         f["Maps/dm_testpath.unr"] = kept;
       },
       {"dm_testpath.unr"}},
      {"LiteMapListMissingIsSkipped",
       [](const fs::path& game) {
         fs::remove(game / "Sounds" / "PC" / "USA02.hsc");
         fs::remove(game / "Maps" / "MapListLite.zarn");
       },
       kMinimalInstallationMessage,
       [](Files& f) {
         Files lists = {{"System/MapList.ini", f["System/MapList.ini"]},
                        {"Server/MapList.ini", f["Server/MapList.ini"]}};
         MinimalInstallation(f);
         // MinimalInstallation set the lite lists; with no source to copy, the old lists stay.
         f.insert_or_assign("System/MapList.ini", lists["System/MapList.ini"]);
         f.insert_or_assign("Server/MapList.ini", lists["Server/MapList.ini"]);
       }},
  };
  return cases;
}

struct ProbeRun {
  size_t case_index;
  bool real_program;  // the built ZARNDetect in the maps folder, else the probe called here
};

void PrintTo(const ProbeRun& run, std::ostream* out) {
  *out << Cases()[run.case_index].name << (run.real_program ? " by the program" : "");
}

// The Windows program shows what it has to tell in a window that waits for OK,
// so it runs only where there is nothing to tell; the POSIX program prints it.
std::vector<ProbeRun> Runs() {
  std::vector<ProbeRun> runs;
  for (size_t i = 0; i < Cases().size(); ++i) {
    // Every case runs in-process.
    runs.push_back({i, false});
#ifdef _WIN32
    // A case with a message or a failure would open a window waiting for OK on Windows.
    if (!Cases()[i].message.empty() || !Cases()[i].failing.empty()) continue;
#endif
    runs.push_back({i, true});
  }
  return runs;
}

class InstallationProbeTest : public ::testing::TestWithParam<ProbeRun> {};

TEST_P(InstallationProbeTest, LeavesEveryFileAsExpectedAndTellsTheMessage) {
  const ProbeCase& c = Cases()[GetParam().case_index];
  TempDir dir;
  fs::path game = dir.path() / "ZARN";
  BuildInstallation(game);
  // The program probes around its own folder, so it must sit in Maps.
  fs::path program = game / "Maps" / fs::path(ZARN_DETECT_PROGRAM).filename();
  // Copied before the snapshot, so the program file is part of the expected tree and must survive
  // the run.
  if (GetParam().real_program) fs::copy_file(ZARN_DETECT_PROGRAM, program);
  c.prepare(game);
  Files expected = Snapshot(game);
  c.expect(expected);
  // On Windows a held ZARN.ini could not be read by Snapshot, so the hold comes last.
  Hold hold = c.hold(game);

  if (GetParam().real_program) {
    testing_support::ProgramRun run = testing_support::RunProgram(program, "");
    ASSERT_TRUE(run.ended);
    // The exit status follows ExitStatus: 1 exactly when some change failed.
    EXPECT_EQ(run.exit_code, c.failing.empty() ? 0 : 1);
#ifndef _WIN32
    if (c.failing.empty()) {
      // The program prints the message with a newline, and nothing when there is nothing to tell.
      EXPECT_EQ(run.output, c.message.empty() ? "" : std::string(c.message) + "\n");
    } else {
      // An empty message trivially matches; only the first expected failure name is checked in the
      // program's output.
      EXPECT_TRUE(run.output.starts_with(c.message)) << run.output;
      EXPECT_NE(run.output.find(kChangesFailedMessage), std::string::npos) << run.output;
      EXPECT_NE(run.output.find(c.failing.front()), std::string::npos) << run.output;
    }
#endif
  } else {
    // The probe gets the maps folder, as the program uses its own folder.
    ProbeOutcome outcome = ProbeInstallation((game / "Maps").string());
    EXPECT_EQ(outcome.message, c.message);
    // A hard stop keeps the index loop below within the failures' bounds.
    ASSERT_EQ(outcome.failures.size(), c.failing.size());
    for (size_t i = 0; i < c.failing.size(); ++i) {
      EXPECT_NE(outcome.failures[i].find(c.failing[i]), std::string::npos) << outcome.failures[i];
    }
  }
  // Released first, so Snapshot can read the file that was held.
  hold.reset();
  EXPECT_EQ(Snapshot(game), expected);
}

INSTANTIATE_TEST_SUITE_P(Installations, InstallationProbeTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<ProbeRun>& run) {
                           // Each case gets two distinct test names, one per way of running it.
                           return std::string(Cases()[run.param.case_index].name) +
                                  (run.param.real_program ? "_Program" : "_Probe");
                         });

// A disk full to the last byte: every change of a full installation fails.
// The probe says which, the program prints it and ends with 1, and every file
// stays as it was.
TEST(ZarnDetectFullDiskTest, SaysWhichChangesFailedAndChangesNothing) {
  TempDir dir;
  std::string why_not;
  auto disk = testing_support::PrivateMount::Tmpfs(
      dir.path(), static_cast<size_t>(fs::file_size(ZARN_DETECT_PROGRAM)) + (1 << 20), &why_not);
  // Without a private tmpfs mount the test cannot run here, so it is skipped, not failed.
  if (disk == nullptr) GTEST_SKIP() << "no small disk to fill here: " << why_not;
  fs::path game = dir.path() / "ZARN";
  BuildInstallation(game);
  fs::path program = game / "Maps" / fs::path(ZARN_DETECT_PROGRAM).filename();
  fs::copy_file(ZARN_DETECT_PROGRAM, program);
  // Filled after the installation is written, so every later write finds no space.
  ASSERT_TRUE(testing_support::FillFileSystem(dir.path()));
  const Files before = Snapshot(game);

  ProbeOutcome outcome = ProbeInstallation((game / "Maps").string());
  EXPECT_EQ(outcome.message, "");
  // Four failures: the two map list copies and the two configuration rewrites; a full installation
  // removes nothing.
  ASSERT_EQ(outcome.failures.size(), 4u);
  for (const std::string& failure : outcome.failures) {
    EXPECT_NE(failure.find("No space left on device"), std::string::npos) << failure;
  }
  EXPECT_EQ(Snapshot(game), before);

  testing_support::ProgramRun run = testing_support::RunProgram(program, "");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 1);
  // The program's output must equal the probe's shown text, so both report the same failures in
  // the same order.
  EXPECT_EQ(run.output, ShownText(outcome) + "\n");
  // The program's own run must change nothing either.
  EXPECT_EQ(Snapshot(game), before);
}

// The built ZARNDetect killed at random moments of its work on a full
// installation: every file it replaces holds its old or its new content, and
// nothing is left beside them but what KillTally allows, which the next run
// removes.
TEST(ZarnDetectCrashSafetyTest, AKilledRunLeavesEachFileOldOrNewAndNothingBeside) {
  TempDir dir;
  fs::path game = dir.path() / "ZARN";
  BuildInstallation(game);
  fs::path program = game / "Maps" / fs::path(ZARN_DETECT_PROGRAM).filename();
  fs::copy_file(ZARN_DETECT_PROGRAM, program);
  // Large enough that most kills land in the rewrite.
  std::string big_ini = kZarnIni;
  // 20000 extra lines, each holding a match, make the rewrite long enough to be hit.
  for (int i = 0; i < 20000; ++i)
    big_ini += "Key" + std::to_string(i) + "=AllowDownloads=False\r\n";
  WriteFile(ZarnIni(game), big_ini);
  const Files old_files = Snapshot(game);
  // One uninterrupted run must succeed and actually change ZARN.ini before any kill counts.
  ASSERT_EQ(testing_support::RunProgram(program, "").exit_code, 0);
  ASSERT_NE(Snapshot(game).at("System/ZARN.ini"), big_ini);

  // Restores the old tree before each round: removes entries the old snapshot lacks, then rewrites
  // any file whose bytes differ; folders are skipped.
  auto reset = [&] {
    for (const auto& [name, content] : Snapshot(game)) {
      if (!old_files.contains(name)) fs::remove_all(game / name);
    }
    for (const auto& [name, content] : old_files) {
      if (content != "<folder>" && ReadFile(game / name) != content)
        WriteFile(game / name, content);
    }
  };
#ifdef _WIN32
  const int kUsualRounds = 20;  // a Wine process start takes a tenth of a second
#else
  const int kUsualRounds = 100;
#endif
  testing_support::KillTally tally =
      testing_support::RunKillRounds(program, "", testing_support::KillRounds(kUsualRounds), reset,
                                     [&] { return Snapshot(game); });
  std::cout << testing_support::Describe("ZARNDetect", tally) << '\n';
  // No file may hold anything but its old or new content, and nothing may remain beside them.
  EXPECT_EQ(tally.broken, 0);
  EXPECT_EQ(tally.left, 0);
  // At least one kill must land, or the rounds would prove nothing.
  EXPECT_GT(tally.killed, 0);
}

TEST(GameFolderOfMapsTest, CutsTheMapsFolderOff) {
  EXPECT_EQ(GameFolderOfMaps("C:\\Games\\ZARN\\maps"), "C:\\Games\\ZARN");
  EXPECT_EQ(GameFolderOfMaps("/home/op/ZARN/Maps"), "/home/op/ZARN");
  // "maps" has only four characters, yet five are cut, which leaves an empty folder name.
  EXPECT_EQ(GameFolderOfMaps("maps"), "");
}

}  // namespace
}  // namespace install_tools
