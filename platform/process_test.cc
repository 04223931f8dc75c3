#include "platform/process.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

#include <iostream>
#include <thread>

#include "platform/child_process.h"
#include "platform/files.h"
#include "platform/running_process.h"
#include "platform/state_folder.h"
#include "platform/udp_port.h"
#include "testing/private_mount.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"
#include "testing/udp_socket.h"

namespace platform {
namespace {

using testing_support::InstallRecordArgs;
using testing_support::ReadFile;
using testing_support::ReadText;
using testing_support::RecordedArgs;
using testing_support::TempDir;

TEST(StartProcessTest, TheProgramReceivesExactlyItsArgumentsWhereverItLies) {
  for (const std::string& folder : testing_support::InstallationFolders()) {
    TempDir game;
    std::string server = game.str() + folder + NativeRelativePath("\\system\\ucc.exe");
    InstallRecordArgs(server);
    std::string arguments =
        "server DM_Base2.unr?SN=a_b?GSAlias=\"x y\"?$(touch pwned);echo -port=7777";
    Status status = StartProcess(server, arguments);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(RecordedArgs(server),
              "server\nDM_Base2.unr?SN=a_b?GSAlias=x y?$(touch\npwned);echo\n-port=7777\n")
        << folder;
    EXPECT_FALSE(std::filesystem::exists("pwned"));
#ifdef _WIN32
    EXPECT_EQ(ReadFile(server + ".cmdline"), "\"" + server + "\" " + arguments);
    EXPECT_EQ(ReadFile(server + ".console"), "1") << "not a console of its own";
#endif
  }
}

TEST(StartProcessTest, WithoutArgumentsTheProgramGetsNone) {
  TempDir game;
  std::string manager = game.str() + NativeRelativePath("\\Program Files\\ZARN\\maps\\m.exe");
  InstallRecordArgs(manager);
  ASSERT_TRUE(StartProcess(manager, "").ok());
  EXPECT_EQ(RecordedArgs(manager), "");
#ifdef _WIN32
  EXPECT_EQ(ReadFile(manager + ".cmdline"), "\"" + manager + "\"");
#endif
}

TEST(StartProcessTest, BlanksInThePathCannotStartAnotherProgram) {
  TempDir game;
  // Split at its blank, "<dir>/Program Files/..." would start "<dir>/Program".
  std::string decoy = game.str() + NativeRelativePath("\\Program");
  std::string real = game.str() + NativeRelativePath("\\Program Files\\game.exe");
  InstallRecordArgs(decoy);
  InstallRecordArgs(real);
  ASSERT_TRUE(StartProcess(real, "-windowed").ok());
  EXPECT_EQ(RecordedArgs(real), "-windowed\n");
  EXPECT_FALSE(FileExist(decoy + ".args"));
}

TEST(StartProcessTest, FindsTheProgramWhateverItsCase) {
  TempDir game;
  std::string installed = game.str() + NativeRelativePath("\\System\\UCC.exe");
  InstallRecordArgs(installed);
  std::string asked = game.str() + NativeRelativePath("\\system\\ucc.exe");
  ASSERT_TRUE(StartProcess(asked, "server").ok());
  EXPECT_EQ(RecordedArgs(installed), "server\n");
}

TEST(StartProcessTest, ReportsAStartThatFailsWithItsReason) {
  TempDir game;
  std::string missing = game.str() + NativeRelativePath("\\system\\ucc.exe");
  Status status = StartProcess(missing, "server");
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find(missing), std::string::npos) << status.message();
  EXPECT_GT(status.message().size(), missing.size() + 10) << status.message();
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The stand-in as a server that follows `plan` (see record_args.cc).
std::string InstallPlannedServer(const TempDir& game, const std::string& plan) {
  std::string server = game.str() + NativeRelativePath("\\Game Server\\ucc.exe");
  InstallRecordArgs(server);
  testing_support::WriteFile(server + ".plan", plan);
  return server;
}

#ifdef _WIN32
constexpr int kPoliteStop = 1;  // CTRL_C_EVENT, plus one
#else
constexpr int kPoliteStop = SIGTERM;
#endif

TEST(StartProcessTest, ALoggedServerIsFoundByItsIdentityAndStoppedPolitely) {
  TempDir game;
  std::string server =
      InstallPlannedServer(game, "catch out=hello err=oops ready wait exit=7\nout=again\n");
  std::string log = game.str() + NativeRelativePath("\\server.log");
  ProcessIdentity started;
  Status status = StartProcess(server, "server -port=1", log, &started);
  ASSERT_TRUE(status.ok()) << status.message();
  ASSERT_TRUE(testing_support::WaitForFile(server + ".ready"));
  EXPECT_EQ(ReadFile(server + ".ready"), std::to_string(started.pid));
  EXPECT_EQ(RecordedArgs(server), "server\n-port=1\n");

  std::unique_ptr<RunningProcess> running = RunningProcess::Open(started, &status);
  ASSERT_NE(running, nullptr) << status.message();
  // The same id with another start is a later process, not this one.
  EXPECT_EQ(RunningProcess::Open({.pid = started.pid, .start = started.start + "0"}, &status),
            nullptr);
  EXPECT_TRUE(status.ok());

  status = running->AskToStop();
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_TRUE(running->WaitForEnd(std::chrono::seconds(20)));
  EXPECT_EQ(RunningProcess::Open(started, &status), nullptr);
  EXPECT_EQ(ReadText(log), "hello\noops\nstop request " + std::to_string(kPoliteStop) + "\n");

  // The next start's output goes after it.
  ProcessIdentity again;
  ASSERT_TRUE(StartProcess(server, "", log, &again).ok());
  EXPECT_NE(again, started);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ReadText(log).ends_with("\nagain\n") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ReadText(log).ends_with("\nagain\n")) << ReadText(log);
}

TEST(StartProcessTest, ALoggedStartThatCannotOpenItsLogStartsNothing) {
  TempDir game;
  std::string server = InstallPlannedServer(game, "exit=0\n");
  ProcessIdentity started;
  Status status =
      StartProcess(server, "", game.str() + NativeRelativePath("\\missing\\server.log"), &started);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("server.log"), std::string::npos) << status.message();
  EXPECT_FALSE(FileExist(server + ".args"));
}

TEST(RunningProcessTest, AServerThatIgnoresThePoliteRequestIsEndedForcibly) {
  TempDir game;
  std::string server = InstallPlannedServer(game, "ignore ready wait\n");
  ProcessIdentity started;
  ASSERT_TRUE(StartProcess(server, "", game.str() + NativeRelativePath("\\log"), &started).ok());
  ASSERT_TRUE(testing_support::WaitForFile(server + ".ready"));
  Status status;
  std::unique_ptr<RunningProcess> running = RunningProcess::Open(started, &status);
  ASSERT_NE(running, nullptr) << status.message();
  ASSERT_TRUE(running->AskToStop().ok());
  EXPECT_FALSE(running->WaitForEnd(std::chrono::milliseconds(300)));
  ASSERT_TRUE(running->Kill().ok());
  EXPECT_TRUE(running->WaitForEnd(std::chrono::seconds(20)));
}

#ifndef _WIN32
// A process that is there but cannot be identified (its /proc entry hidden by
// a mount) is an error, never taken for one that has ended, which would let a
// launch start a second server beside it.
TEST(RunningProcessTest, AProcessThatCannotBeIdentifiedIsAnErrorNotAnEnd) {
  TempDir game;
  std::string server = InstallPlannedServer(game, "ready wait\n");
  ProcessIdentity started;
  ASSERT_TRUE(StartProcess(server, "", game.str() + "/log", &started).ok());
  ASSERT_TRUE(testing_support::WaitForFile(server + ".ready"));
  Status status;
  std::unique_ptr<RunningProcess> running = RunningProcess::Open(started, &status);
  ASSERT_NE(running, nullptr) << status.message();
  std::string why_not;
  {
    TempDir empty;
    auto hidden = testing_support::PrivateMount::Bind(
        empty.path(), "/proc/" + std::to_string(started.pid), &why_not);
    if (hidden != nullptr) {
      EXPECT_EQ(RunningProcess::Open(started, &status), nullptr);
      EXPECT_FALSE(status.ok());
      EXPECT_NE(status.message().find("process " + std::to_string(started.pid)), std::string::npos)
          << status.message();
    }
  }
  EXPECT_NE(RunningProcess::Open(started, &status), nullptr) << status.message();
  ASSERT_TRUE(running->Kill().ok());
  EXPECT_TRUE(running->WaitForEnd(std::chrono::seconds(20)));
  if (!why_not.empty()) GTEST_SKIP() << "cannot hide a process here: " << why_not;
}
#endif

TEST(ChildProcessTest, TheParentSeesHowItsChildEnded) {
  struct Case {
    std::string plan;
    ProcessEnd end;
    int exit_status;
  };
  for (const Case& c : std::vector<Case>{
           {"exit=0", {}, 0},
           {"out=fine exit=7", {.signalled = false, .code = 7}, 7},
#ifdef _WIN32
           {"crash",
            {.signalled = false, .code = static_cast<int>(0xC0000005)},
            static_cast<int>(0xC0000005)},
#else
           {"crash", {.signalled = true, .code = SIGSEGV}, 128 + SIGSEGV},
#endif
       }) {
    TempDir game;
    std::string server = InstallPlannedServer(game, c.plan + "\n");
    Status status;
    std::unique_ptr<ChildProcess> child =
        ChildProcess::Start(server, "server \"a b\" -port=7777", &status);
    ASSERT_NE(child, nullptr) << status.message();
    ProcessEnd end = child->Wait();
    EXPECT_EQ(end.signalled, c.end.signalled) << c.plan;
    EXPECT_EQ(end.code, c.end.code) << c.plan;
    EXPECT_EQ(ExitStatusOf(end), c.exit_status) << c.plan;
    EXPECT_EQ(child->Wait().code, end.code);
    EXPECT_EQ(RecordedArgs(server), "server\na b\n-port=7777\n");
#ifdef _WIN32
    // Without a console of ours (Wine under a test runner) it gets one of its own.
    DWORD ours[8];
    if (GetConsoleProcessList(ours, 8) > 0) {
      EXPECT_NE(ReadFile(server + ".console"), "1") << "a console of its own";
    }
#endif
  }
  Status status;
  EXPECT_EQ(ChildProcess::Start("/no/such/ucc.exe", "", &status), nullptr);
  EXPECT_FALSE(status.ok());
}

TEST(UdpPortTest, APortHeldOnIpv4OrIpv6AloneIsInUseAndAFreeOneCanBeBound) {
  for (testing_support::IpVersion version :
       {testing_support::IpVersion::kV4, testing_support::IpVersion::kV6}) {
    bool v6 = version == testing_support::IpVersion::kV6;
    std::uint16_t free_port;
    {
      testing_support::HeldUdpPort held(version);
      if (v6 && held.port() == 0) {
        std::cout << "IPv6 not checked: this machine has no IPv6\n";
        continue;
      }
      ASSERT_NE(held.port(), 0);
      free_port = held.port();
      bool in_use = false;
      Status status = TryBindUdpPort(held.port(), &in_use);
      EXPECT_FALSE(status.ok()) << (v6 ? "IPv6" : "IPv4");
      EXPECT_TRUE(in_use) << status.message();
      EXPECT_NE(status.message().find(std::to_string(held.port())), std::string::npos);
    }
    bool in_use = true;
    Status status = TryBindUdpPort(free_port, &in_use);
    EXPECT_TRUE(status.ok()) << status.message();
    EXPECT_FALSE(in_use);
  }
}

TEST(StateFolderTest, IsMadeInTheUsersStateFolder) {
  testing_support::SettingsSandbox sandbox("ZarnStateFolderTest");
  Status status;
  std::string first = StateFolder("ZarnStateFolderTest", &status);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_TRUE(std::filesystem::is_directory(first));
  EXPECT_TRUE(first.ends_with(NativeRelativePath("\\ZarnStateFolderTest"))) << first;
  EXPECT_EQ(StateFolder("ZarnStateFolderTest", &status), first);
#ifndef _WIN32
  EXPECT_EQ(std::filesystem::status(first).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
#endif
}

}  // namespace
}  // namespace platform
