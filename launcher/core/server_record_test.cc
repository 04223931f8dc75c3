/*
 * Tests the record text format and the record file. Round trips cover a normal record, an owner
 * with no server (pid 0), an owner after its run, and a command line holding '=' and newlines. The
 * refusal cases each break one rule of ParseServerRecord. The file test writes a real record in a
 * temporary folder, then puts an empty, cut, garbled or oversized file, a folder or, off Windows,
 * a named pipe in its place. It checks that each is damaged, with its reason, and can be moved
 * aside.
 */
#include "launcher/core/server_record.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "platform/files.h"
#include "testing/temp_dir.h"

namespace hostdeck {
namespace {

// The ports are left at 0, so FormatServerRecord writes no port lines for these records.
ServerRecord Record(platform::ProcessIdentity process, std::int64_t started_at,
                    platform::ProcessIdentity owner, std::string ended, std::string command_line) {
  ServerRecord record;
  record.process = std::move(process);
  record.started_at = started_at;
  record.owner = std::move(owner);
  record.ended = std::move(ended);
  record.command_line = std::move(command_line);
  return record;
}

TEST(ServerRecordTest, ARecordReadsBackAsWritten) {
  for (const ServerRecord& record : std::vector<ServerRecord>{
           Record({.pid = 4242, .start = "6f1c-77/123456"}, 1714564800,
                  {.pid = 4240, .start = "6f1c-77/123450"}, "",
                  "\"/srv/ZARN/system/ucc.exe\" server DM_Amos.unr?AdminPassword=*** -port=7777"),
           // An owner between two starts of its server, and after its run.
           Record({}, 0, {.pid = 1, .start = "x"}, "", ""),
           Record({.pid = 5, .start = "b"}, 9, {.pid = 1, .start = "x"},
                  "stopped: the server ended when asked to", "cmd"),
           // Whatever a game folder's name holds comes back, "=" and a line end too.
           Record({.pid = 2147483647, .start = "133579234567890000"}, -1, {}, "",
                  "\"C:\\a=b\nc\\ucc.exe\"\n"),
       }) {
    std::string text = FormatServerRecord(record);
    // Compares with the defaulted operator==, field by field.
    EXPECT_EQ(ParseServerRecord(text), record) << text;
  }
  // A server left running by an earlier hostdeck-cli keeps the record it wrote.
  ServerRecord earlier = Record({.pid = 7, .start = "b/9"}, 60, {}, "", "cmd");
  EXPECT_EQ(FormatServerRecord(earlier), "pid=7\nstart=b/9\nstarted=60\ncommand=cmd\n");
  EXPECT_EQ(ParseServerRecord("pid=7\nstart=b/9\nstarted=60\ncommand=cmd\n"), earlier);
}

TEST(ServerRecordTest, AnythingElseIsNoRecord) {
  // Lines must come in order with exact lower-case keys. started must be a number, start may not
  // be empty, and pid may be neither negative nor beyond int64.
  for (std::string_view text : {
           "",
           "pid=7\nstart=b/9\nstarted=60\ncommand=cmd",  // cut short
           "pid=7\nstart=b/9\nstarted=60\n",
           "pid=x7\nstart=b/9\nstarted=60\ncommand=cmd\n",
           "pid=0\nstart=b/9\nstarted=60\ncommand=cmd\n",  // no server and no owner
           "pid=-7\nstart=b/9\nstarted=60\ncommand=cmd\n",
           "pid=7\nstarted=60\nstart=b/9\ncommand=cmd\n",
           "pid=7\nstart=b/9\nstarted=\ncommand=cmd\n",
           "pid=7\nstart=\nstarted=60\ncommand=cmd\n",
           "pid=99999999999999999999\nstart=b/9\nstarted=60\ncommand=cmd\n",
           "PID=7\nstart=b/9\nstarted=60\ncommand=cmd\n",
           "pid=7\nstart=b/9\nstarted=60\nowner=3\ncommand=cmd\n",  // the owner's start missing
           "pid=7\nstart=b/9\nstarted=60\nowner=0\nowner_start=x\ncommand=cmd\n",
           "pid=7\nstart=b/9\nstarted=60\nowner=3\nowner_start=\ncommand=cmd\n",
           "pid=7\nstart=b/9\nstarted=60\nowner_start=x\nowner=3\ncommand=cmd\n",
       }) {
    EXPECT_EQ(ParseServerRecord(text), std::nullopt) << text;
  }
}

TEST(ServerRecordTest, TimesAreShownInUtc) {
  EXPECT_EQ(UtcTimeText(0), "1970-01-01 00:00:00 UTC");
  // The base value is 12:00:00 UTC, so adding 3 h 4 min 5 s gives 15:04:05.
  EXPECT_EQ(UtcTimeText(1714564800 + 3 * 3600 + 4 * 60 + 5), "2024-05-01 15:04:05 UTC");
  EXPECT_EQ(UtcTimeText(951825600), "2000-02-29 12:00:00 UTC");
}

// Whatever is in the record's place, reading it never waits and names no
// process unless it is a record.
TEST(ServerRecordTest, ARecordFileThatIsNoRecordIsDamagedAndReadAtOnce) {
  testing_support::TempDir folder;
  std::string path = folder.str() + platform::NativeRelativePath("\\server.record");
  RecordRead read;
  // A path with nothing at it is Ok and kAbsent, not damaged.
  ASSERT_TRUE(ReadServerRecord(path, &read).ok());
  EXPECT_EQ(read.kind, RecordRead::Kind::kAbsent);

  ServerRecord record = Record({.pid = 7, .start = "b/9"}, 60, {.pid = 6, .start = "a"}, "", "cmd");
  ASSERT_TRUE(WriteServerRecord(path, record).ok());
  ASSERT_TRUE(ReadServerRecord(path, &read).ok());
  EXPECT_EQ(read.kind, RecordRead::Kind::kRecord);
  EXPECT_EQ(read.record, record);

  struct Case {
    std::string name;
    std::function<void()> make;
    std::string damage;
  };
  for (const Case& c : std::vector<Case>{
           {"empty", [&] { testing_support::WriteFile(path, ""); }, "it is empty"},
           {"cut short", [&] { testing_support::WriteFile(path, "pid=7\nstart=b"); },
            "it is not a server record"},
           {"garbled", [&] { testing_support::WriteFile(path, std::string(300, '\x01')); },
            "it is not a server record"},
           {"huge", [&] { testing_support::WriteFile(path, std::string(kLargestRecord + 1, 'x')); },
            "it is larger than a record can be"},
           {"a folder", [&] { std::filesystem::create_directory(path); }, "it is no file"},
#ifndef _WIN32
           {"a pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "it is no file"},
#endif
       }) {
    // Clears whatever is there before each case; in the first pass that is the record written
    // above.
    std::filesystem::remove_all(path);
    c.make();
    platform::Status status = ReadServerRecord(path, &read);
    EXPECT_TRUE(status.ok()) << c.name << ": " << status.message();
    EXPECT_EQ(read.kind, RecordRead::Kind::kDamaged) << c.name;
    EXPECT_EQ(read.damage, c.damage) << c.name;
    // What a launch does with it: moved aside, out of the way.
    ASSERT_TRUE(MoveDamagedRecordAside(path).ok()) << c.name;
    // symlink_status is used so that anything left at the path counts as existing, even a dangling
    // link.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << c.name;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".damaged")));
  }
}

}  // namespace
}  // namespace hostdeck
