// The Windows tests share the registry with the operator's desktop: whatever
// they do to an application's settings, the operator's own come back, also
// after a test run that crashed inside its sandbox.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/settings_store.h"
#include "testing/run_program.h"
#include "testing/settings_sandbox.h"

namespace testing_support {
namespace {

constexpr const char* kApp = "ZarnSettingsSandboxTest";
constexpr const char* kCrashVariable = "ZARN_SANDBOX_TEST_CRASH";

// Started again by the test below with kCrashVariable set, this program ends
// at once inside a sandbox, as a crashed test run would.
[[maybe_unused]] const bool kCrashing = [] {
  if (std::getenv(kCrashVariable) == nullptr) return false;
  SettingsSandbox sandbox(kApp);
  platform::SettingsStore::ForCurrentUser()
      ->Write(kApp, "Section", "txtPort", "crashed")
      .IgnoreError();  // the test sees what was stored
  ExitProcess(3);
}();

class SettingsSandboxTest : public ::testing::Test {
 protected:
  std::string Stored() const { return store_->Read(kApp, "Section", "txtPort", "<absent>"); }
  void Store(const std::string& port) const {
    ASSERT_TRUE(store_->Write(kApp, "Section", "txtPort", port).ok());
  }

  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
};

TEST_F(SettingsSandboxTest, KeepsTheOperatorsSettingsAsideAndPutsThemBack) {
  Store("27015");  // as Hostdeck left them on the operator's desktop
  {
    SettingsSandbox sandbox(kApp);
    EXPECT_EQ(Stored(), "<absent>");
    Store("1");
    {
      SettingsSandbox nested(kApp);
      EXPECT_EQ(Stored(), "<absent>");
      Store("2");
    }
    EXPECT_EQ(Stored(), "<absent>");
  }
  EXPECT_EQ(Stored(), "27015");

  // A test run ends inside its sandbox without a chance to put them back.
  SetEnvironmentVariableA(kCrashVariable, "1");
  char self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
  ProgramRun crashed = RunProgram(self, "");
  SetEnvironmentVariableA(kCrashVariable, nullptr);
  ASSERT_TRUE(crashed.ended);
  ASSERT_EQ(crashed.exit_code, 3) << crashed.output << crashed.error;
  EXPECT_EQ(Stored(), "crashed");

  {
    SettingsSandbox next_run(kApp);
    EXPECT_EQ(Stored(), "<absent>");
  }
  EXPECT_EQ(Stored(), "27015");
  std::string key = std::string("Software\\VB and VBA Program Settings\\") + kApp;
  RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

}  // namespace
}  // namespace testing_support
