#include "launcher/core/server_log.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace hostdeck {
namespace {

// Each launch moves the logs one place back; a log never grows beyond its
// size; what would be older than the oldest kept is gone.
TEST(ServerLogTest, LaunchesAndSizesMoveTheLogsBackAndKeepABoundedNumber) {
  testing_support::TempDir folder;
  std::string path = (folder.path() / "server.log").string();
  auto read = [&](int n) {
    return testing_support::ReadFile(n == 0 ? path : path + "." + std::to_string(n));
  };
  auto exists = [&](int n) {
    return std::filesystem::exists(n == 0 ? path : path + "." + std::to_string(n));
  };
  platform::Status status;
  LogLimits limits{.size = 10, .keep = 2};
  for (std::string launch : {"a", "b", "c"}) {
    std::unique_ptr<ServerLog> log = ServerLog::Begin(path, limits, launch + ":\n", &status);
    ASSERT_NE(log, nullptr) << status.message();
    ASSERT_TRUE(log->Append(launch + launch + "\n").ok());
  }
  EXPECT_EQ(read(0), "c:\ncc\n");
  EXPECT_EQ(read(1), "b:\nbb\n");
  EXPECT_EQ(read(2), "a:\naa\n");
  EXPECT_FALSE(exists(3));

  // 25 bytes into logs of 10 each: three logs, of which the current one and
  // two older ones are kept; the earlier launches' are gone.
  std::unique_ptr<ServerLog> log = ServerLog::Begin(path, limits, "d:\n", &status);
  ASSERT_NE(log, nullptr) << status.message();
  ASSERT_TRUE(log->Append("0123456789012345678901").ok());
  EXPECT_EQ(read(0), "78901");
  EXPECT_EQ(read(1), "7890123456");
  EXPECT_EQ(read(2), "d:\n0123456");
  EXPECT_FALSE(exists(3));

  // None kept: each launch begins afresh.
  log.reset();  // one owner's log at a time
  log = ServerLog::Begin(path, {.size = 10, .keep = 0}, "e:\n", &status);
  ASSERT_NE(log, nullptr) << status.message();
  EXPECT_EQ(read(0), "e:\n");
}

}  // namespace
}  // namespace hostdeck
