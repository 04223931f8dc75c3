// The systemd units we ship, checked by systemd itself where it is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

TEST(ServiceFileTest, SystemdVerifiesTheUnitsWithoutAWord) {
  fs::path analyze = FindOnPath("systemd-analyze");
  if (analyze.empty()) GTEST_SKIP() << "systemd-analyze is not installed (Debian: systemd)";
  struct Case {
    std::string file;
    std::string verified;  // the template's as one of its instances
    std::string arguments;
  };
  for (const Case& c : std::vector<Case>{
           {"hostdeck.service", "hostdeck.service", ""},
           {"hostdeck@.service", "hostdeck@ctf-2.service", "--instance %i "},
       }) {
    // As installed: the program where the unit names it, here the one just built.
    std::string unit = testing_support::ReadFile(fs::path(HOSTDECK_SYSTEMD_FOLDER) / c.file);
    std::string installed = "/usr/local/bin/hostdeck-cli ";
    size_t at = unit.find("ExecStart=" + installed);
    ASSERT_NE(at, std::string::npos) << unit;
    unit.replace(at + 10, installed.size() - 1, HOSTDECK_CLI_PROGRAM);
    EXPECT_NE(unit.find(" " + c.arguments + "launch --foreground --watch --restart on-failure "),
              std::string::npos)
        << c.file;
    EXPECT_NE(unit.find("\nType=notify\n"), std::string::npos) << c.file;
    testing_support::TempDir folder;
    testing_support::WriteFile(folder.path() / c.file, unit);
    testing_support::ProgramRun run = testing_support::RunProgram(
        analyze, platform::JoinArguments({"verify", (folder.path() / c.verified).string()}));
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exit_code, 0) << c.file << ": " << run.error;
    // Unknown settings and values it only warns about.
    EXPECT_EQ(run.error, "") << c.file;
    EXPECT_EQ(run.output, "") << c.file;
  }
}

}  // namespace
}  // namespace hostdeck
