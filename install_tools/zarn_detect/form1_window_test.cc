// End-to-end test of ZARNDetect's window: the real program, copied into the
// maps folder of a game folder that gives it something to say, shows the
// message centred on the screen and ends however the operator closes it. Run
// by scripts/xvfb-wine-run, which gives it a screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "install_tools/core/installation_probe.h"
#include "install_tools/zarn_detect/form1_design.h"
#include "platform/own_folder.h"
#include "testing/temp_dir.h"
#include "ui/win32/testing/window_driver.h"

namespace zarn_detect {
namespace {

namespace fs = std::filesystem;
using install_tools::kMinimalInstallationMessage;
using install_tools::kWrongFolderMessage;
using testing_support::ControlOf;
using testing_support::RectOf;
using testing_support::StartedProgram;
using testing_support::TempDir;
using testing_support::TextOf;

class Form1WindowTest : public testing_support::OperatorFixture {
 protected:
  // Starts ZARNDetect from the maps folder of `game` and waits for its window.
  std::unique_ptr<StartedProgram> Start(const fs::path& game, const ui::FormDesign& design) {
    fs::path program = game / "Maps" / "ZARNDetect.exe";
    fs::create_directories(program.parent_path());
    fs::copy_file(platform::OwnFolder() + "\\ZARNDetect.exe", program);
    auto started = std::make_unique<StartedProgram>(program.string());
    EXPECT_TRUE(started->started());
    WaitForMainWindow(*started, design);
    return started;
  }
};

TEST_F(Form1WindowTest, ShowsTheMessageCentredAndEndsOnEveryWayOfClosing) {
  // Without the official map the folder is wrong; with it and without the
  // sound file the installation is minimal; with both it is full, and a
  // read-only ZARN.ini cannot have map downloads switched on.
  auto minimal = [](const fs::path& game) {
    testing_support::WriteFile(game / "Maps" / "DM_Banque.unr", "");
  };
  auto wrong = [](const fs::path&) {};
  auto read_only_config = [](const fs::path& game) {
    testing_support::WriteFile(game / "Maps" / "DM_Banque.unr", "");
    testing_support::WriteFile(game / "Sounds" / "PC" / "USA02.hsc", "");
    testing_support::WriteFile(game / "System" / "ZARN.ini", "AllowDownloads=False\r\n");
    SetFileAttributesA((game / "System" / "ZARN.ini").string().c_str(), FILE_ATTRIBUTE_READONLY);
  };
  struct Case {
    std::string_view name;
    std::function<void(const fs::path& game)> prepare;
    std::function<std::string(const fs::path& game)> text;
    std::function<void()> close;
    const ui::FormDesign& design = Form1Design();
    DWORD exit_code = 0;
  } cases[] = {
      {"Enter", minimal, [](const fs::path&) { return std::string(kMinimalInstallationMessage); },
       [this] { Press(VK_RETURN); }},
      {"Esc", wrong, [](const fs::path&) { return std::string(kWrongFolderMessage); },
       [this] { Press(VK_ESCAPE); }},
      {"OK clicked", minimal,
       [](const fs::path&) { return std::string(kMinimalInstallationMessage); },
       [this] { Click(ControlOf(main_, Form1Design(), "cmdOk")); }},
      {"close box", wrong, [](const fs::path&) { return std::string(kWrongFolderMessage); },
       [this] { PostMessageA(main_, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"a change that failed", read_only_config,
       [](const fs::path& game) {
         return install_tools::ShownText(
             {"",
              {"Cannot rewrite " + game.string() + "\\system\\ZARN.ini: missing or read-only"}});
       },
       [this] { Press(VK_RETURN); }, Form1DesignWithFailures(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir game;
    c.prepare(game.path());
    std::unique_ptr<StartedProgram> detect = Start(game.path(), c.design);
    ASSERT_NE(main_, nullptr);
    EXPECT_EQ(TextOf(ControlOf(main_, c.design, "lblPopis")), c.text(game.path()));

    RECT window = RectOf(main_);
    EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2);
    RECT client{};
    GetClientRect(main_, &client);
    ui::Size pixels = ui::TwipsToPixels(c.design.client_twips, 96);
    EXPECT_EQ(client.right, pixels.width);
    EXPECT_EQ(client.bottom, pixels.height);

    c.close();
    ASSERT_TRUE(detect->Ended());
    EXPECT_EQ(detect->ExitCode(), c.exit_code);
    SetFileAttributesA((game.path() / "System" / "ZARN.ini").string().c_str(),
                       FILE_ATTRIBUTE_NORMAL);
  }
}

}  // namespace
}  // namespace zarn_detect
