/*
 * Checks the INI file that SettingsStore::ForCurrentUser keeps for an app under a sandboxed config
 * home. Each test writes or spoils settings.ini directly, then reads and writes through the store
 * and compares the values and the exact file bytes. Together the tests pin down the file's mode
 * and layout, which lines are parsed or skipped, that untouched lines and line ends survive a
 * rewrite, that leftovers of an interrupted save are removed, that a failed write leaves the old
 * file, and that unreadable settings are reported rather than replaced.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/settings_store.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"

namespace platform {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Serves as the app name passed to the store, the section name expected in the file, and the
// folder name under the config home.
constexpr const char* kApp = "ZarnIniStoreTest";

class IniSettingsStoreTest : public ::testing::Test {
 protected:
  // Where the tests expect the store to keep the app's settings: the config home, then a folder
  // named after the app, then settings.ini.
  std::filesystem::path File() const {
    return std::filesystem::path(sandbox_.config_home()) / kApp / "settings.ini";
  }

  testing_support::SettingsSandbox sandbox_{kApp};
  // Declared after sandbox_, so the sandbox is constructed first and is already in place when
  // ForCurrentUser runs.
  std::unique_ptr<SettingsStore> store_ = SettingsStore::ForCurrentUser();
};

TEST_F(IniSettingsStoreTest, KeepsOneFileReadableOnlyByItsOwner) {
  ASSERT_TRUE(store_->Write(kApp, kApp, "txtAccountPassword", "hunter 2").ok());
  struct stat info;
  ASSERT_EQ(stat(File().c_str(), &info), 0);
  // Masking with 0777 keeps only the permission bits, so the file type bits in st_mode do not take
  // part; 0600 is owner read and write only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // A new file gets a section header named after the app and key=value lines ending in LF alone.
  EXPECT_EQ(ReadFile(File()), "[ZarnIniStoreTest]\ntxtAccountPassword=hunter 2\n");
}

TEST_F(IniSettingsStoreTest, SkipsLinesItCannotParseAndKeepsThemOnWrite) {
  // CRLF lines holding a line without '=', a comment, a lower-case header, a padded key and a bare
  // '[' that is no header.
  WriteFile(File(),
            "garbage without equals\r\n"
            "; a comment\r\n"
            "[zarninistoretest]\r\n"
            "  txtPort = 7778\r\n"
            "[\r\n"
            "txtMap=DM_Pal.unr\r\n");
  // The header matches although its case differs; blanks before the key and around its name are
  // dropped, but the blank after '=' stays in the value.
  EXPECT_EQ(store_->Read(kApp, kApp, "txtPort", ""), " 7778");
  // The bare '[' did not start another section, so txtMap is still read as part of the app's
  // section.
  EXPECT_EQ(store_->Read(kApp, kApp, "txtMap", ""), "DM_Pal.unr");
  ASSERT_TRUE(store_->Write(kApp, kApp, "txtPort", "7777").ok());
  // Only the written line changes: it loses its padding but keeps CRLF, and each skipped line
  // stays as it was.
  EXPECT_EQ(ReadFile(File()),
            "garbage without equals\r\n"
            "; a comment\r\n"
            "[zarninistoretest]\r\n"
            "txtPort=7777\r\n"
            "[\r\n"
            "txtMap=DM_Pal.unr\r\n");
}

// Each case writes `before`, sets txtPort to 2 and expects exactly `after`. The expected outputs
// follow one rule: a replaced line keeps its own line end, and an added line takes the line end of
// the line before it, or LF when that line has none; when the last line ends in a lone CR, CRLF is
// added after it so the CR stays part of its value.
TEST_F(IniSettingsStoreTest, LinesItDoesNotChangeKeepTheirBytes) {
  struct Case {
    std::string before;
    std::string after;  // once txtPort=2 is written
  };
  for (const Case& c : std::vector<Case>{
           // A hand-edited line ending in two CRs keeps its value "v\r".
           {"[ZarnIniStoreTest]\r\nk=v\r\r\ntxtPort=1\r\n",
            "[ZarnIniStoreTest]\r\nk=v\r\r\ntxtPort=2\r\n"},
           {"[ZarnIniStoreTest]\nk=v\r\r\n", "[ZarnIniStoreTest]\nk=v\r\r\ntxtPort=2\r\n"},
           {"; mixed\r\n[ZarnIniStoreTest]\nk=v\n",
            "; mixed\r\n[ZarnIniStoreTest]\nk=v\ntxtPort=2\n"},
           {"[ZarnIniStoreTest]\nk=v", "[ZarnIniStoreTest]\nk=v\ntxtPort=2\n"},
           {"[Other]\r\nx=1", "[Other]\r\nx=1\n[ZarnIniStoreTest]\ntxtPort=2\n"},
           // A last line ending in a CR keeps it when the save gives it a line
           // end (found by settings_store_fuzz: a LF alone made "v\r" "v").
           {"[ZarnIniStoreTest]\nk=v\r", "[ZarnIniStoreTest]\nk=v\r\r\ntxtPort=2\r\n"},
           {"[Other]\nx=1\r", "[Other]\nx=1\r\r\n[ZarnIniStoreTest]\r\ntxtPort=2\r\n"},
           {"\xff\xfe not text\n[ZarnIniStoreTest]\ntxtPort=1\n \t \n",
            "\xff\xfe not text\n[ZarnIniStoreTest]\ntxtPort=2\n \t \n"},
       }) {
    WriteFile(File(), c.before);
    // Read before the save and compared after it, so the untouched key k, whether its value ends
    // in a CR or it reads as "<absent>", must read the same once the file is rewritten.
    std::string k_before = store_->Read(kApp, kApp, "k", "<absent>");
    ASSERT_TRUE(store_->Write(kApp, kApp, "txtPort", "2").ok());
    EXPECT_EQ(ReadFile(File()), c.after);
    EXPECT_EQ(store_->Read(kApp, kApp, "k", "<absent>"), k_before);
  }
}

TEST_F(IniSettingsStoreTest, ALeftoverOfACrashedSaveIsRemovedByTheNextSave) {
  ASSERT_TRUE(store_->Write(kApp, kApp, "txtServerName", "Before").ok());
  // What a save killed between its link and its rename leaves behind, and a
  // file of the operator's that only looks alike.
  std::filesystem::path leftover = File().parent_path() / ".settings.ini.Ab12Cd.tmp";
  // Begins like the hidden temporary name but lacks the .tmp shape, so the cleanup must leave it
  // alone.
  std::filesystem::path own = File().parent_path() / ".settings.ini.backup";
  WriteFile(leftover, "[ZarnIniStoreTest]\ntxtAccountPassword=secret\n");
  WriteFile(own, "kept");
  // The leftover holds other text, yet reading still takes its value from the settings file
  // itself.
  EXPECT_EQ(store_->Read(kApp, kApp, "txtServerName", ""), "Before");
  ASSERT_TRUE(store_->Write(kApp, kApp, "txtPort", "1234").ok());
  // The next successful save deletes the leftover without adopting its content, as the later read
  // of txtServerName confirms.
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_EQ(ReadFile(own), "kept");
  EXPECT_EQ(store_->Read(kApp, kApp, "txtServerName", ""), "Before");
}

TEST_F(IniSettingsStoreTest, AFullDiskLeavesThePreviousFileIntact) {
  ASSERT_TRUE(store_->Write(kApp, kApp, "txtServerName", "Before").ok());
  std::string before = ReadFile(File());
  // Forked so that the file-size limit and the ignored signal apply only to the child and never to
  // the test process.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The file-size limit makes every write past 64 bytes fail as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit both 64 bytes, so a 4096-byte value cannot be stored.
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    Status status = store_->Write(kApp, kApp, "txtServerName", std::string(4096, 'x'));
    // Exit 0 means the write was reported as failed, the expected outcome; _exit skips the test
    // framework's exit handlers and destructors in the child.
    _exit(status.ok() ? 1 : 0);
  }
  int wait_status = 0;
  ASSERT_EQ(waitpid(child, &wait_status, 0), child);
  ASSERT_TRUE(WIFEXITED(wait_status));
  EXPECT_EQ(WEXITSTATUS(wait_status), 0) << "the failed write was reported as success";
  // The parent checks that the failed save left the earlier bytes in place.
  EXPECT_EQ(ReadFile(File()), before);
  EXPECT_EQ(testing_support::EntriesIn(File().parent_path()), 1u)
      << "nothing beside the settings, not even a lock file";
}

// A file that exists but cannot be read, or is no settings text, is reported
// with its reason, reads as the defaults, and is never replaced. Root reads
// through permissions, so "no permission" runs as another user.
TEST_F(IniSettingsStoreTest, SettingsThatCannotBeReadAreReportedAndKept) {
  struct Case {
    std::string name;
    std::function<void()> spoil;
    std::string reason;
    // Whether the check must run under a user other than the file's owner, which is arranged only
    // when the test runs as root.
    bool as_nobody = false;
  };
  const std::string text = "[ZarnIniStoreTest]\ntxtServerName=Kept\n";
  // The UTF-16 case gives its length because the bytes hold NULs, which would end a plain C string
  // early; in the folder case the app folder's path is a regular file, so any path through it
  // fails with ENOTDIR, whose message is "Not a directory".
  for (const Case& c : std::vector<Case>{
           {"a folder in its place",
            [&] {
              // File() itself becomes a folder, with a file inside so that it is not empty.
              std::filesystem::create_directories(File());
              WriteFile(File() / "kept", "x");
            },
            "not a regular file"},
           {"a pipe without a writer",
            [&] {
              std::filesystem::create_directories(File().parent_path());
              // Opening a FIFO for reading blocks until a writer appears, so the store must find
              // it is no regular file without waiting on it.
              ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
            },
            "not a regular file"},
           {"not text (UTF-16)",
            [&] { WriteFile(File(), std::string("\xff\xfe[\0L\0]\0\n\0", 10)); }, "NUL"},
           {"a file in the place of its folder", [&] { WriteFile(File().parent_path(), "x"); },
            "Not a directory"},
           {"no permission",
            [&] {
              WriteFile(File(), text);
              // Owner read and write only, so only a user other than the owner is refused.
              std::filesystem::permissions(
                  File(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            },
            "Permission denied", true},
       }) {
    // Each case starts without the app folder, undoing whatever the previous case spoiled.
    std::filesystem::remove_all(sandbox_.config_home() + "/" + kApp);
    c.spoil();
    // Kept only for regular files, whose bytes are compared again after the failed write.
    std::string before = std::filesystem::is_regular_file(File()) ? ReadFile(File()) : "";
    // The same checks for each case: the readability check and the write fail with the case's
    // reason, the check's message names the settings, and the read falls back to its default.
    auto check = [&] {
      Status readable = store_->CheckReadable(kApp);
      EXPECT_FALSE(readable.ok()) << c.name;
      EXPECT_NE(readable.message().find(c.reason), std::string::npos) << readable.message();
      EXPECT_NE(readable.message().find("settings"), std::string::npos) << readable.message();
      EXPECT_EQ(store_->Read(kApp, kApp, "txtServerName", "default"), "default") << c.name;
      Status written = store_->Write(kApp, kApp, "txtPort", "1");
      EXPECT_FALSE(written.ok()) << c.name;
      EXPECT_NE(written.message().find(c.reason), std::string::npos) << written.message();
    };
    if (c.as_nobody && geteuid() == 0) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      // setuid runs only in the child, so the parent keeps root for the later cases.
      if (child == 0) {
        // Any failed check makes the exit status non-zero.
        _exit(setuid(65534) == 0 && (check(), !::testing::Test::HasFailure()) ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
    } else {
      check();
    }
    // A failed write must not have replaced a spoiled file that is still a regular file.
    if (std::filesystem::is_regular_file(File())) {
      EXPECT_EQ(ReadFile(File()), before) << c.name;
    }
  }
  // The last case, no permission, left the original text in place, and it must still be there
  // after all cases.
  EXPECT_EQ(ReadFile(File()), text);
}

}  // namespace
}  // namespace platform
