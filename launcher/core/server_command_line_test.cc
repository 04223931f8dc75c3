/*
 * Tests the exact URL text, the masking, the made administrator password and the server start. The
 * start is checked by installing a program that records its arguments at the ucc.exe path in each
 * installation folder and, off Windows, under wine.
 */
#include "launcher/core/server_command_line.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "testing/temp_dir.h"
#ifndef _WIN32
#include "testing/wine.h"
#endif

namespace hostdeck {
namespace {

// Values with no server password and no mutator, so URLs built from them are public and carry an
// empty Mutator= piece.
LaunchValues Example() {
  LaunchValues v;
  v.map_file = "DM_Base2.unr";
  v.listing_name = "AFM-10";
  v.players = "6";
  v.friendly_fire = "0";
  v.points = "20";
  v.time = "0";
  v.game_index = "0";
  v.game_class = "ZARNMP.ZARNMPGameInfo";
  v.administrator_password = "kw3pqzrvmtb";
  v.title = "ZARNServer";
  v.account_name = "operator";
  v.account_password = "secret";
  v.port = "7777";
  return v;
}

TEST(ServerUrlTest, JoinsEveryPieceInOrder) {
  EXPECT_EQ(ServerUrl(Example()),
            "DM_Base2.unr?GameIdx=0?MapName=AFM-10?NP=6?FF=0?FR=20?TI=0"
            "?Game=ZARNMP.ZARNMPGameInfo?AdminPassword=kw3pqzrvmtb?SN=ZARNServer?Mutator="
            "?GS=1?ServerName=ZARNServer?GSAlias=operator?GSPassword=secret?IsPrivate=N"
            " -port=7777");
}

TEST(AdministratorPasswordTest, IsElevenLowerCaseLettersAndDigitsNewEachTime) {
  std::string first, second;
  ASSERT_TRUE(MakeAdministratorPassword(&first).ok());
  ASSERT_TRUE(MakeAdministratorPassword(&second).ok());
  for (const std::string& password : {first, second}) {
    EXPECT_EQ(password.size(), 11u) << password;
    EXPECT_EQ(password.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos)
        << password;
  }
  EXPECT_NE(first, second);  // 36^-11 by chance
}

TEST(ServerUrlTest, AServerPasswordStandsTwiceAndMakesThePrivatePiece) {
  LaunchValues v = Example();
  v.server_password = "club";
  // The mutator is passed as typed; nothing in the URL is escaped.
  v.mutator = "ZARNMP.MarioMutator";
  EXPECT_EQ(ServerUrl(v),
            "DM_Base2.unr?GameIdx=0?MapName=AFM-10?NP=6?FF=0?FR=20?TI=0"
            "?Game=ZARNMP.ZARNMPGameInfo?AdminPassword=kw3pqzrvmtb?Password=club?SN=ZARNServer"
            "?Mutator=ZARNMP.MarioMutator?GS=1?ServerName=ZARNServer?GSAlias=operator"
            "?GSPassword=secret?IsPrivate=Y?GamePassword=club -port=7777");
}

TEST(ServerUrlTest, MaskingHidesEveryPasswordButKeepsAPublicServerPublic) {
  LaunchValues v = Example();
  std::string url = ServerUrl(WithPasswordsMasked(v));
  // Masking works on the values before ServerUrl, so masked URLs keep the same piece order.
  EXPECT_NE(url.find("?AdminPassword=***?SN="), std::string::npos) << url;
  EXPECT_NE(url.find("?GSPassword=***?IsPrivate=N -port"), std::string::npos) << url;
  v.server_password = "club";
  url = ServerUrl(WithPasswordsMasked(v));
  EXPECT_NE(url.find("?Password=***?SN="), std::string::npos) << url;
  EXPECT_NE(url.find("?GamePassword=*** -port"), std::string::npos) << url;
  // The server password appears in neither of its two places.
  EXPECT_EQ(url.find("club"), std::string::npos) << url;
}

TEST(StartServerTest, TheServerReceivesExactlyServerTheUrlAndThePortWhereverTheGameIs) {
  std::string url = ServerUrl(Example());
  // The expected record has one argument per line; the URL splits at its only blank into the URL
  // proper and -port=7777.
  std::string received = "server\n" + url.substr(0, url.find(' ')) + "\n-port=7777\n";
  for (const std::string& folder : testing_support::InstallationFolders()) {
    testing_support::TempDir dir;
    std::string game = dir.str() + folder;
    std::string server = game + platform::NativeRelativePath("\\System\\ucc.exe");
    testing_support::InstallRecordArgs(server);
    // The file is installed under System but asked for under system. ServerCommandLine must show
    // the lower-case path, and StartServer must still reach the recorded file.
    std::string asked = game + platform::NativeRelativePath("\\system\\ucc.exe");
    EXPECT_EQ(ServerCommandLine(game, url), "\"" + asked + "\" server " + url);

    platform::Status status = StartServer(game, url);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(testing_support::RecordedArgs(server), received) << folder;
#ifdef _WIN32
    // On Windows the recorder also saves the raw command line, which must equal the shown one
    // exactly.
    EXPECT_EQ(testing_support::ReadFile(server + ".cmdline"), ServerCommandLine(game, url));
    EXPECT_EQ(testing_support::ReadFile(server + ".console"), "1") << "not a console of its own";
#endif
  }
}

#ifndef _WIN32
TEST(StartServerTest, AWindowsServerStartedThroughWineReceivesExactlyItsArguments) {
  // A non-empty text says why wine cannot be used, and the test is skipped.
  std::string unavailable = testing_support::ReadyWine();
  if (!unavailable.empty()) GTEST_SKIP() << "Not started through wine: " << unavailable;
  LaunchValues values = Example();
  values.title = "a\\b\\";  // backslashes, which the runtime's split treats apart
  // The title stands twice in the URL, so both backslash runs must reach the server unchanged.
  std::string url = ServerUrl(values);
  for (const std::string& folder : testing_support::InstallationFolders()) {
    if (folder.find_first_of("\"\\\t\xfc") != std::string::npos) continue;  // no Windows name
    testing_support::TempDir dir;
    std::string game = dir.str() + folder;
    // Forward slashes here, since this test runs only off Windows.
    std::string server = game + "/System/ucc.exe";
    testing_support::InstallRecordArgs(server, testing_support::WindowsRecordArgs());
    platform::Status status = StartServer(game, url);
    ASSERT_TRUE(status.ok()) << status.message();
    // A first start in a new prefix sets the prefix up first.
    EXPECT_EQ(testing_support::RecordedArgs(server, std::chrono::minutes(2)),
              "server\n" + url.substr(0, url.find(' ')) + "\n-port=7777\n")
        << folder;
    std::string command_line = testing_support::ReadFile(server + ".cmdline");
    // The recorded command line quotes the executable and ends with the URL exactly as
    // ServerCommandLine shows it.
    EXPECT_TRUE(command_line.starts_with('"')) << command_line;
    EXPECT_TRUE(command_line.ends_with("ucc.exe\" server " + url)) << command_line;
  }
}
#endif

TEST(StartServerTest, AMissingServerIsReported) {
  testing_support::TempDir game;
  // An empty temporary folder has no System/ucc.exe, so the start returns a failed status.
  EXPECT_FALSE(StartServer(game.str(), ServerUrl(Example())).ok());
}

}  // namespace
}  // namespace hostdeck
