// End-to-end test of Hostdeck.exe: starts the real program (beside this test in
// the build) and drives its windows as an operator would, with mouse clicks
// and key presses, then checks what the operator would see and what the
// program left behind: control texts, message boxes, the registry, and the
// arguments of the stand-in server. Run by scripts/xvfb-wine-run, which gives
// it a screen; with ZARN_SCREENSHOTS set, it photographs each window there.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "launcher/core/message.h"
#include "launcher/gui/code_word.h"
#include "launcher/gui/forms.h"
#include "platform/own_folder.h"
#include "platform/settings_store.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"
#include "testing/udp_socket.h"
#include "ui/win32/testing/window_driver.h"

namespace hostdeck::gui {
namespace {

using namespace std::chrono_literals;
using testing_support::ControlOf;
using testing_support::Photograph;
using testing_support::RectOf;
using testing_support::TempDir;
using testing_support::TextOf;
using testing_support::WaitUntil;
using testing_support::WriteFile;
using ui::TwipsToPixels;

// The application key under which every setting is read and written; the sandbox is made for this
// same name.
constexpr std::string_view kApplication = "LaunchdeckByKestrin";
constexpr char kMessageBoxClass[] = "#32770";
// The control ID of the static text inside a standard message box, read to learn what the box
// says.
constexpr int kMessageBoxTextId = 0xFFFF;

class HostdeckGuiTest : public testing_support::OperatorFixture {
 protected:
  void SetUp() override {
    // A game folder that passes every check, with the stand-in as server.
    WriteFile(game_.path() / "System" / "ZARN.exe", "");
    WriteFile(game_.path() / "Server" / "UCC.exe", "");
    testing_support::InstallRecordArgs(server_);
    WriteFile(game_.path() / "Maps" / "DM_Banque.unr", "");
    WriteFile(game_.path() / "Maps" / "DM_Spads.unr", "");
    WriteFile(game_.path() / "Maps" / "List" / "Arena.unr", "");
  }

  void StoreGameFolder(const std::string& folder) {
    // ASSERT_TRUE in a helper returns only from the helper, but the test is still marked as
    // failed.
    ASSERT_TRUE(store_->Write(kApplication, kApplication, "PathOfZarn", folder).ok());
  }
  std::string Stored(std::string_view key) const {
    // Returns "(absent)" when the key is missing, so a test can tell a missing key from one stored
    // empty.
    return store_->Read(kApplication, kApplication, key, "(absent)");
  }

  // Starts Hostdeck and waits for its main window, which it returns.
  HWND Start() {
    hostdeck_ =
        std::make_unique<testing_support::StartedProgram>(platform::OwnFolder() + "\\Hostdeck.exe");
    EXPECT_TRUE(hostdeck_->started());
    // Returns null if no main window appears, which is why each test asserts on the result.
    return WaitForMainWindow(*hostdeck_, InterfaceForm());
  }

  // The text of the message box that appears, closed again with Enter.
  std::string AnswerMessageBox() const {
    // Finds a dialog-class window captioned as the main window, which is how message boxes are
    // recognised.
    HWND box = hostdeck_->WaitFor(kMessageBoxClass, kMainCaption);
    if (box == nullptr) return "(no message box)";
    std::string text = TextOf(GetDlgItem(box, kMessageBoxTextId));
    // Enter presses the box's default button; in the Yes/No question that button is Yes.
    Press(VK_RETURN);
    // Waits until the box is gone, so the next step does not find it still open.
    WaitUntil([&] { return !IsWindow(box); });
    return text;
  }

  HWND Main(std::string_view name) const { return ControlOf(main_, InterfaceForm(), name); }
  std::string MainText(std::string_view name) const { return TextOf(Main(name)); }

  // Members are built in declaration order, so the sandbox exists before store_ opens the current
  // user's settings.
  testing_support::SettingsSandbox sandbox_{std::string(kApplication)};
  std::unique_ptr<platform::SettingsStore> store_ = platform::SettingsStore::ForCurrentUser();
  TempDir game_;
  // game_ is declared above server_, so its path is ready when server_ is built.
  std::filesystem::path server_ = game_.path() / "System" / "ucc.exe";
  std::unique_ptr<testing_support::StartedProgram> hostdeck_;
};

TEST_F(HostdeckGuiTest, FirstStartShowsTheDefaultsInTheMiddleOfTheScreen) {
  main_ = Start();
  ASSERT_NE(main_, nullptr);
  struct Expected {
    std::string_view control, text;
  } expected[] = {{"txtServerName", "ZARNServer"},
                  {"txtMode", "Deathmatch"},
                  {"txtMap", ""},
                  {"txtNumberOfPlayers", "6"},
                  {"txtPointsLimit", "20"},
                  {"txtTimeLimit", ""},
                  {"txtPort", "7777"},
                  {"txtAccountName", ""},
                  {"txtAccountPassword", ""},
                  {"txtServerPassword", ""},
                  {"txtAdministratorPassword", ""}};
  // The control name is streamed so a failing line says which control it was.
  for (const Expected& e : expected) EXPECT_EQ(MainText(e.control), e.text) << e.control;
  EXPECT_EQ(SendMessageA(Main("chkFriendlyFire"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(Main("chkSavePasswords"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  RECT window = RectOf(main_);
  int screen_width = GetSystemMetrics(SM_CXSCREEN), screen_height = GetSystemMetrics(SM_CYSCREEN);
  // A centred window has left = (screen width - window width) / 2; for example, a 1024-pixel
  // screen and a 600-pixel window give 212.
  EXPECT_EQ(window.left, (screen_width - (window.right - window.left)) / 2);
  EXPECT_EQ(window.top, (screen_height - (window.bottom - window.top)) / 2);
  RECT client{};
  GetClientRect(main_, &client);
  // The form's client size is given in twips and is converted to pixels at 96 dpi for comparison.
  EXPECT_EQ(client.right, TwipsToPixels(InterfaceForm().client_twips.width, 96));
  EXPECT_EQ(client.bottom, TwipsToPixels(InterfaceForm().client_twips.height, 96));
  Photograph(main_, "main-window");

  // Sent with the wide-character call, so the password character is read back in full.
  EXPECT_EQ(SendMessageW(Main("txtAccountPassword"), EM_GETPASSWORDCHAR, 0, 0), 0x2022);
  EXPECT_EQ(SendMessageA(Main("txtServerName"), EM_GETLIMITTEXT, 0, 0), 20);
  TypeInto(Main("txtMap"), "DM_Typed.unr");
  TypeInto(Main("txtServerName"), "This title is far too long to fit");
  // txtMap takes no typing; a map only arrives through the map dialog.
  EXPECT_EQ(MainText("txtMap"), "");
  // The 20-character limit keeps only the first 20 characters of the typed title.
  EXPECT_EQ(MainText("txtServerName"), "This title is far to");

  Click(Main("cmdExit"));
  // Exit ends the process, and the settings must already be stored by then.
  EXPECT_TRUE(hostdeck_->Ended());
  EXPECT_EQ(Stored("txtServerName"), "This title is far to");
  EXPECT_EQ(Stored("txtMode"), "Deathmatch");
  // Settings the operator never changed are saved on exit as well.
  EXPECT_EQ(Stored("chkSavePasswords"), "0");
}

TEST_F(HostdeckGuiTest, RefusedLaunchShowsItsMessageAndKeepsTheWindow) {
  StoreGameFolder(game_.str());
  main_ = Start();
  ASSERT_NE(main_, nullptr);
  TypeInto(Main("txtServerName"), "my server");
  Press(VK_RETURN);  // in a text box: the default button, "Launch server"
  HWND box = hostdeck_->WaitFor(kMessageBoxClass, kMainCaption);
  ASSERT_NE(box, nullptr);
  Photograph(box, "message-box");
  // The account name is empty, which is the reason the launch is refused.
  EXPECT_EQ(AnswerMessageBox(), "Please enter a valid Vantor account user name.");
  // Ended with a timeout is false if the program is still running when the wait runs out.
  EXPECT_FALSE(hostdeck_->Ended(300ms));
  EXPECT_TRUE(IsWindowVisible(main_));
  EXPECT_EQ(MainText("txtServerName"), "my_server") << "tidied before the refusing step";
  EXPECT_EQ(Stored("txtServerName"), "(absent)") << "a refused launch saves nothing";
}

TEST_F(HostdeckGuiTest, EscOpensTheGameFolderDialogWhichStoresTheFolder) {
  main_ = Start();
  ASSERT_NE(main_, nullptr);
  Press(VK_ESCAPE);
  HWND dialog = hostdeck_->WaitForForm(PathForm());
  ASSERT_NE(dialog, nullptr);
  HWND path = ControlOf(dialog, PathForm(), "txtPath");
  // Only the end of the path is checked, so the drive part is not pinned down by the test.
  EXPECT_TRUE(TextOf(path).ends_with("\\Program Files\\Halvane\\ZARN")) << TextOf(path);
  Photograph(dialog, "path-dialog");

  // A trailing backslash is typed on purpose, to see it removed before storing.
  TypeInto(path, game_.str() + "\\");
  Press(VK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
  EXPECT_EQ(Stored("PathOfZarn"), game_.str()) << "stored without the trailing backslash";
}

TEST_F(HostdeckGuiTest, ChooseMapWithAnInvalidGameFolderWarnsButChooseModeOpens) {
  TempDir empty;
  StoreGameFolder(empty.str());
  main_ = Start();
  ASSERT_NE(main_, nullptr);
  Click(Main("cmdBrowseMaps"));
  EXPECT_EQ(AnswerMessageBox(), "Please set a valid path to ZARN game first.");
  // Find looks only once and does not wait; the map dialog must not have opened after the warning.
  EXPECT_EQ(hostdeck_->Find(kFormClass, MapForm().caption), nullptr);

  Click(Main("cmdMode"));
  HWND modes = hostdeck_->WaitForForm(ModesForm());
  ASSERT_NE(modes, nullptr);
  Press(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(modes); }));
  // Escape cancels the mode dialog, so the mode stays at its default.
  EXPECT_EQ(MainText("txtMode"), "Deathmatch");
}

TEST_F(HostdeckGuiTest, CompleteLaunchStartsTheServerAndEndsTheProgram) {
  StoreGameFolder(game_.str());
  main_ = Start();
  ASSERT_NE(main_, nullptr);

  Click(Main("cmdBrowseMaps"));
  HWND maps = hostdeck_->WaitForForm(MapForm());
  ASSERT_NE(maps, nullptr);
  Photograph(maps, "map-dialog");
  // The list shows the map's display name, and choosing it puts its file name in txtMap.
  DoubleClickEntry(ControlOf(maps, MapForm(), "lstOfficial"), "Winslow Bank");
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(maps); }));
  EXPECT_EQ(MainText("txtMap"), "DM_Banque.unr");

  Click(Main("cmdMode"));
  HWND modes = hostdeck_->WaitForForm(ModesForm());
  ASSERT_NE(modes, nullptr);
  Photograph(modes, "mode-dialog");
  DoubleClickEntry(ControlOf(modes, ModesForm(), "filModes"), "Team Deathmatch");
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(modes); }));
  EXPECT_EQ(MainText("txtMode"), "Team Deathmatch");

  TypeInto(Main("txtAccountName"), "operator");
  TypeInto(Main("txtAccountPassword"), "secret");
  TypeInto(Main("txtServerPassword"), "hush");
  Click(Main("chkFriendlyFire"));
  Photograph(main_, "main-window-filled");
  // No server on this machine holds it.
  std::string port = std::to_string(testing_support::FreeUdpPort());
  TypeInto(Main("txtPort"), port);
  Click(Main("cmdLaunch"));
  // The administrator password box is empty: one is made for this
  // installation, kept, and told before the server starts.
  std::string told = AnswerMessageBox();
  std::string made = Stored("GeneratedAdministratorPassword");
  // The made password is 11 characters long.
  EXPECT_EQ(made.size(), 11u) << made;
  EXPECT_EQ(told, AdministratorPasswordMade(made).text);
  EXPECT_TRUE(hostdeck_->Ended());
  // The recorded arguments come one per line: the word server, the URL with its options, and the
  // port. For example, FF=1 comes from the ticked friendly-fire box, TI=0 from the empty time
  // limit, and NP=6 and FR=20 from the defaults.
  EXPECT_EQ(testing_support::RecordedArgs(server_),
            "server\n"
            "DM_Banque.unr?GameIdx=1?MapName=Winslow_Bank?NP=6?FF=1?FR=20?TI=0"
            "?Game=ZARNMP.ZARNMPTeamGameInfo?AdminPassword=" +
                made +
                "?Password=hush"
                "?SN=ZARNServer?Mutator=?GS=1?ServerName=ZARNServer?GSAlias=operator"
                "?GSPassword=secret?IsPrivate=Y?GamePassword=hush\n"
                "-port=" +
                port + "\n");
  EXPECT_EQ(Stored("txtMap"), "DM_Banque.unr");
  EXPECT_EQ(Stored("txtMode"), "Team Deathmatch");
  EXPECT_EQ(Stored("chkFriendlyFire"), "1");
  // The key holds an empty value rather than being absent: the password key is written, but blank.
  EXPECT_EQ(Stored("txtServerPassword"), "") << "passwords are kept only when asked";
}

TEST_F(HostdeckGuiTest, CloseBoxSavesAsExitDoes) {
  main_ = Start();
  ASSERT_NE(main_, nullptr);
  TypeInto(Main("txtServerName"), "Closed by the box");
  TypeInto(Main("txtPort"), "7788");
  PostMessageA(main_, WM_SYSCOMMAND, SC_CLOSE, 0);  // what the close box sends
  EXPECT_TRUE(hostdeck_->Ended());
  EXPECT_EQ(Stored("txtServerName"), "Closed by the box");
  EXPECT_EQ(Stored("txtPort"), "7788");
}

TEST_F(HostdeckGuiTest, SettingsThatCannotBeReadAreReportedAtTheStartAndNotSavedOver) {
  StoreGameFolder(game_.str());
  ASSERT_TRUE(store_->Write(kApplication, kApplication, "txtServerName", "Kept").ok());
  // The reason the store gives for being unreadable is captured here, because the program must
  // repeat it word for word.
  sandbox_.MakeUnreadable();
  std::string reason = store_->CheckReadable(kApplication).message();
  ASSERT_FALSE(reason.empty());

  // The program is started without Start(), because its message box comes before the main window.
  hostdeck_ =
      std::make_unique<testing_support::StartedProgram>(platform::OwnFolder() + "\\Hostdeck.exe");
  ASSERT_TRUE(hostdeck_->started());
  EXPECT_EQ(AnswerMessageBox(),
            "The stored settings cannot be read; they are left as they are and nothing is saved "
            "over them.\n" +
                reason);
  ASSERT_NE(WaitForMainWindow(*hostdeck_, InterfaceForm()), nullptr);
  EXPECT_EQ(MainText("txtServerName"), "Kept") << "what can be read is shown";
  // 7777 is the port shown on first start, so this setting was not taken from the unreadable
  // store.
  EXPECT_EQ(MainText("txtPort"), "7777") << "what cannot, at its default";
  TypeInto(Main("txtServerName"), "Typed over");
  Click(Main("cmdExit"));
  // Saving is refused, and the message carries the same reason as at the start.
  EXPECT_EQ(AnswerMessageBox(), "Saving the settings failed.\n" + reason);
  EXPECT_TRUE(hostdeck_->Ended());
  // The store is still unreadable for the same reason, and its content has not been written over.
  EXPECT_EQ(store_->CheckReadable(kApplication).message(), reason);
  EXPECT_EQ(Stored("txtServerName"), "Kept");
}

TEST_F(HostdeckGuiTest, AnInstanceOpensItsOwnSettingsUnderACaptionNamingIt) {
  ASSERT_TRUE(store_->Write(kApplication, kApplication, "txtServerName", "Default").ok());
  hostdeck_ = std::make_unique<testing_support::StartedProgram>(
      platform::OwnFolder() + "\\Hostdeck.exe", "/instance ctf-2");
  main_ = hostdeck_->WaitFor(InterfaceForm().window_class, std::string(kMainCaption) + " - ctf-2");
  ASSERT_NE(main_, nullptr);
  // The instance has settings of its own, so the default store's "Default" name does not show
  // here.
  EXPECT_EQ(MainText("txtServerName"), "ZARNServer");
  TypeInto(Main("txtServerName"), "CTF");
  Click(Main("cmdExit"));
  EXPECT_TRUE(hostdeck_->Ended());
  std::unique_ptr<platform::SettingsStore> ctf = platform::SettingsStore::ForCurrentUser("ctf-2");
  EXPECT_EQ(ctf->Read(kApplication, kApplication, "txtServerName", "(absent)"), "CTF");
  EXPECT_EQ(Stored("txtServerName"), "Default");
  // Nothing was written to the default store, not even the port.
  EXPECT_EQ(Stored("txtPort"), "(absent)");

  // A name that cannot be one opens nothing.
  hostdeck_ = std::make_unique<testing_support::StartedProgram>(
      platform::OwnFolder() + "\\Hostdeck.exe", "/INSTANCE ..\\up");
  EXPECT_EQ(AnswerMessageBox(), BadInstanceName("..\\up").text);
  EXPECT_TRUE(hostdeck_->Ended());
  // A rejected name ends the program with exit code 1.
  EXPECT_EQ(hostdeck_->ExitCode(), 1u);
  // No instance is created for the rejected name; only ctf-2 is listed.
  EXPECT_EQ(store_->Instances(kApplication), std::vector<std::string>{"ctf-2"});
}

TEST_F(HostdeckGuiTest, ClearAllAsksFirstAndRestoresTheDefaultsOnYes) {
  constexpr std::string_view kQuestion =
      "Are you sure you want to restore all server settings to default?";
  main_ = Start();
  ASSERT_NE(main_, nullptr);
  TypeInto(Main("txtServerName"), "Renamed");
  Click(Main("lblClear"));
  HWND question = hostdeck_->WaitFor(kMessageBoxClass, kMainCaption);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(question, kMessageBoxTextId)), kQuestion);
  Press('N');  // the No button's key
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(question); }));
  EXPECT_EQ(MainText("txtServerName"), "Renamed");

  Click(Main("lblClear"));
  EXPECT_EQ(AnswerMessageBox(), kQuestion);  // Enter: Yes, the default button
  EXPECT_EQ(MainText("txtServerName"), "ZARNServer");
}

TEST_F(HostdeckGuiTest, ManageUnofficialMapsStartsTheMapManagerOrSaysItFailed) {
  StoreGameFolder(game_.str());
  main_ = Start();
  ASSERT_NE(main_, nullptr);
  Click(Main("cmdManage"));
  // No mapinstaller.exe exists in Maps yet, so opening the manager fails.
  EXPECT_EQ(AnswerMessageBox(), "Opening Map Manager failed.");

  std::filesystem::path manager = game_.path() / "Maps" / "mapinstaller.exe";
  testing_support::InstallRecordArgs(manager);
  Click(Main("cmdManage"));
  // Once installed, the manager is started with no arguments and no message box appears.
  EXPECT_EQ(testing_support::RecordedArgs(manager), "");
  EXPECT_EQ(hostdeck_->Find(kMessageBoxClass, kMainCaption), nullptr);
}

TEST_F(HostdeckGuiTest, AboutShowsTheAuthorshipPictureOnlyForTheCodeWord) {
  main_ = Start();
  ASSERT_NE(main_, nullptr);
  Click(Main("cmdAbout"));
  HWND about = hostdeck_->WaitForForm(AboutForm());
  ASSERT_NE(about, nullptr);
  Photograph(about, "about-dialog");
  HWND close = ControlOf(about, AboutForm(), "cmdOk");
  HWND picture = ControlOf(about, AboutForm(), "imgPravost");
  int normal_height = RectOf(about).bottom - RectOf(about).top;
  std::string code_word = BuildCodeWord(TextOf(ControlOf(about, AboutForm(), "lblThree")));

  Press(VK_TAB);  // from Close to the unseen text box
  std::string wrong_case = code_word;
  // Only the first letter changes case, which is enough to make the exact comparison fail.
  wrong_case[0] = static_cast<char>(std::tolower(wrong_case[0]));
  Type(wrong_case);
  RightClick(close);
  // A fixed wait is used because nothing should change, so there is no event to wait for.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(RectOf(about).bottom - RectOf(about).top, normal_height);
  EXPECT_FALSE(IsWindowVisible(picture));

  // The right click left the focus in the unseen box.
  SendMessageA(ControlOf(about, AboutForm(), "txtNeviditelny"), EM_SETSEL, 0, -1);
  Type(code_word);
  RightClick(close);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(picture) != 0; }));
  RECT revealed = RectOf(about);
  EXPECT_EQ(revealed.bottom - revealed.top, TwipsToPixels(kAboutRevealedHeightTwips, 96));
  // After growing, the window is recentred vertically by the same rule as at first start.
  EXPECT_EQ(revealed.top, (GetSystemMetrics(SM_CYSCREEN) - (revealed.bottom - revealed.top)) / 2);
  EXPECT_TRUE(IsWindow(about)) << "a right click does not close";
  Photograph(about, "about-revealed");

  Press(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
  // Escape closes only the About dialog; the program keeps running.
  EXPECT_FALSE(hostdeck_->Ended(200ms));
}

}  // namespace
}  // namespace hostdeck::gui
