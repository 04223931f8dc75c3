// The systemd unit we ship, checked by systemd itself where it is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/command_line.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace hostdeck {
namespace {

namespace fs = std::filesystem;

fs::path FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = std::min(folders.find(':', start), folders.size());
    fs::path candidate = fs::path(folders.substr(start, end - start)) / program;
    if (end > start && fs::exists(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

TEST(ServiceFileTest, SystemdVerifiesTheUnitWithoutAWord) {
  fs::path analyze = FindOnPath("systemd-analyze");
  if (analyze.empty()) GTEST_SKIP() << "systemd-analyze is not installed (Debian: systemd)";
  // As installed: the program where the unit names it, here the one just built.
  std::string unit = testing_support::ReadFile(HOSTDECK_SERVICE_FILE);
  std::string installed = "/usr/local/bin/hostdeck-cli ";
  size_t at = unit.find("ExecStart=" + installed);
  ASSERT_NE(at, std::string::npos) << unit;
  unit.replace(at + 10, installed.size() - 1, HOSTDECK_CLI_PROGRAM);
  ASSERT_NE(unit.find(" launch --foreground --watch --restart on-failure "), std::string::npos);
  ASSERT_NE(unit.find("\nType=notify\n"), std::string::npos);
  testing_support::TempDir folder;
  fs::path copy = folder.path() / "hostdeck.service";
  testing_support::WriteFile(copy, unit);
  testing_support::ProgramRun run =
      testing_support::RunProgram(analyze, platform::JoinArguments({"verify", copy.string()}));
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0) << run.error;
  // Unknown settings and values it only warns about.
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "");
}

}  // namespace
}  // namespace hostdeck
