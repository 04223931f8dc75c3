/*
 * Tests starting, finding and stopping processes, together with file locks, appending files, UDP
 * port checks and the state folder. The process tests install a recording program with
 * InstallRecordArgs into temporary folders and steer it with a written plan. They then check the
 * files it leaves beside itself under its own name plus a suffix, such as .args, .ready and
 * .child. Started processes are found again by their ProcessIdentity. A changed start field must
 * make them unfindable, just as an ended process is.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <iostream>
#include <optional>
#include <thread>

#include "platform/appending_file.h"
#include "platform/child_process.h"
#include "platform/detached_process.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/output_pipe.h"
#include "platform/process_group.h"
#include "platform/running_process.h"
#include "platform/state_folder.h"
#include "platform/udp_port.h"
#include "testing/private_mount.h"
#include "testing/run_program.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"
#include "testing/udp_socket.h"

namespace platform {
namespace {

using testing_support::InstallRecordArgs;
using testing_support::ReadFile;
using testing_support::RecordedArgs;
using testing_support::TempDir;

TEST(StartProcessTest, TheProgramReceivesExactlyItsArgumentsWhereverItLies) {
  // The check repeats for each folder InstallationFolders gives, so argument passing is checked
  // under each kind of installation path.
  for (const std::string& folder : testing_support::InstallationFolders()) {
    TempDir game;
    std::string server = game.str() + folder + NativeRelativePath("\\system\\ucc.exe");
    InstallRecordArgs(server);
    // Holds a quoted blank, shell command substitution and a semicolon. By the Windows splitting
    // rules it becomes four arguments, with the quotes removed and the shell syntax kept as plain
    // text.
    std::string arguments =
        "server DM_Base2.unr?SN=a_b?GSAlias=\"x y\"?$(touch pwned);echo -port=7777";
    Status status = StartProcess(server, arguments);
    ASSERT_TRUE(status.ok()) << status.message();
    // RecordedArgs puts each received argument on its own line; the expected text holds no program
    // path.
    EXPECT_EQ(RecordedArgs(server),
              "server\nDM_Base2.unr?SN=a_b?GSAlias=x y?$(touch\npwned);echo\n-port=7777\n")
        << folder;
    // No shell ran the text: the file the command substitution would have created in the current
    // folder is absent.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
#ifdef _WIN32
    // On Windows the command line is the quoted path, one blank, then the argument text unchanged.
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
  // An empty argument text gives no arguments at all, not one empty argument.
  EXPECT_EQ(RecordedArgs(manager), "");
#ifdef _WIN32
  // With no arguments the command line is the quoted path alone, with no trailing blank.
  EXPECT_EQ(ReadFile(manager + ".cmdline"), "\"" + manager + "\"");
#endif
}

TEST(StartProcessTest, BlanksInThePathCannotStartAnotherProgram) {
  TempDir game;
  // Split at its blank, "<dir>/Program Files/..." would start "<dir>/Program".
  std::string decoy = game.str() + NativeRelativePath("\\Program");
  std::string real = game.str() + NativeRelativePath("\\Program Files\\game.exe");
  // Both programs record what they receive, so starting the wrong one would leave an .args file
  // beside the decoy.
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
  // The file is installed as "System\UCC.exe" but asked for in lower case; on a case-sensitive
  // POSIX file system the start must still find it.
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
  // More than ten characters beyond the path's length means the message gives a reason, not just
  // the path.
  EXPECT_GT(status.message().size(), missing.size() + 10) << status.message();
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The stand-in as a server that follows `plan` (see record_args.cc).
std::string InstallPlannedServer(const TempDir& game, const std::string& plan) {
  // The blank in "Game Server" puts every process test on a path that would break if it were split
  // at the blank.
  std::string server = game.str() + NativeRelativePath("\\Game Server\\ucc.exe");
  InstallRecordArgs(server);
  testing_support::WriteFile(server + ".plan", plan);
  return server;
}

// A Windows program's text output ends its lines in CR LF.
std::string WithoutCarriageReturns(std::string text) {
  // Removes every CR, so "started\r\n" compares equal to "started\n".
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// A stand-in started on its own, as "hostdeck-cli supervise" is; its output
// goes into a pipe nobody reads.
ProcessIdentity StartOnItsOwn(const std::string& program, const std::string& arguments) {
  Status status;
  std::unique_ptr<DetachedProcess> started = DetachedProcess::Start(program, arguments, &status);
  EXPECT_NE(started, nullptr) << status.message();
  // On failure an empty identity is returned so the test fails at its next check instead of
  // crashing on null.
  return started != nullptr ? started->identity() : ProcessIdentity{};
}

TEST(RunningProcessTest, AProcessIsFoundByItsIdentityAndStoppedPolitely) {
  TempDir game;
  std::string server = InstallPlannedServer(game, "catch ready wait exit=7\n");
  ProcessIdentity started = StartOnItsOwn(server, "server -port=1");
  ASSERT_TRUE(testing_support::WaitForFile(server + ".ready"));
  // The .ready file must hold the same pid as the identity DetachedProcess reported.
  EXPECT_EQ(ReadFile(server + ".ready"), std::to_string(started.pid));
  EXPECT_EQ(RecordedArgs(server), "server\n-port=1\n");

  Status status;
  std::unique_ptr<RunningProcess> running = RunningProcess::Open(started, &status);
  ASSERT_NE(running, nullptr) << status.message();
  // The same id with another start is a later process, not this one.
  EXPECT_EQ(RunningProcess::Open({.pid = started.pid, .start = started.start + "0"}, &status),
            nullptr);
  EXPECT_TRUE(status.ok());

  status = running->AskToStop();
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_TRUE(running->WaitForEnd(std::chrono::seconds(20)));
  // After the polite stop has ended the process, the same identity finds nothing.
  EXPECT_EQ(RunningProcess::Open(started, &status), nullptr);
}

TEST(RunningProcessTest, AServerThatIgnoresThePoliteRequestIsEndedForcibly) {
  TempDir game;
  std::string server = InstallPlannedServer(game, "ignore ready wait\n");
  ProcessIdentity started = StartOnItsOwn(server, "");
  ASSERT_TRUE(testing_support::WaitForFile(server + ".ready"));
  Status status;
  std::unique_ptr<RunningProcess> running = RunningProcess::Open(started, &status);
  ASSERT_NE(running, nullptr) << status.message();
  ASSERT_TRUE(running->AskToStop().ok());
  // The process still runs after AskToStop, so this short wait must fail and only Kill ends it.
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
  ProcessIdentity started = StartOnItsOwn(server, "");
  ASSERT_TRUE(testing_support::WaitForFile(server + ".ready"));
  Status status;
  std::unique_ptr<RunningProcess> running = RunningProcess::Open(started, &status);
  ASSERT_NE(running, nullptr) << status.message();
  std::string why_not;
  {
    TempDir empty;
    // Lays an empty folder over /proc/<pid>. If that is impossible, why_not says why and the
    // checks inside are skipped.
    auto hidden = testing_support::PrivateMount::Bind(
        empty.path(), "/proc/" + std::to_string(started.pid), &why_not);
    if (hidden != nullptr) {
      // With its /proc entry hidden, Open must fail with a message naming the process, not answer
      // null with ok.
      EXPECT_EQ(RunningProcess::Open(started, &status), nullptr);
      EXPECT_FALSE(status.ok());
      EXPECT_NE(status.message().find("process " + std::to_string(started.pid)), std::string::npos)
          << status.message();
    }
  }
  // Once the scope has ended, the process must be found again.
  EXPECT_NE(RunningProcess::Open(started, &status), nullptr) << status.message();
  ASSERT_TRUE(running->Kill().ok());
  EXPECT_TRUE(running->WaitForEnd(std::chrono::seconds(20)));
  // The skip comes last so the process started above is killed either way.
  if (!why_not.empty()) GTEST_SKIP() << "cannot hide a process here: " << why_not;
}
#endif

TEST(DetachedProcessTest, ItsAnswerIsReadToItsEndWithinBounds) {
  TempDir game;
  std::string server = InstallPlannedServer(game, "sleep=300 out=started exit=0\nsleep=60000\n");
  Status status;
  std::unique_ptr<DetachedProcess> owner = DetachedProcess::Start(server, "", &status);
  ASSERT_NE(owner, nullptr) << status.message();
  // Tell must succeed, though the test expects nothing of its text in the answer.
  EXPECT_TRUE(owner->Tell("ignored").ok());
  std::string answer;
  status = owner->ReadAnswer(std::chrono::seconds(20), 100, &answer);
  EXPECT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(WithoutCarriageReturns(answer), "started\n");

  // One that never closes its output is given up on.
  std::unique_ptr<DetachedProcess> silent = DetachedProcess::Start(server, "", &status);
  ASSERT_NE(silent, nullptr) << status.message();
  status = silent->ReadAnswer(std::chrono::milliseconds(300), 100, &answer);
  EXPECT_FALSE(status.ok());
  // ReadAnswer gave up but the process still runs; it is found by identity and killed so it does
  // not outlive the test.
  std::unique_ptr<RunningProcess> running = RunningProcess::Open(silent->identity(), &status);
  ASSERT_NE(running, nullptr);
  EXPECT_TRUE(running->Kill().ok());
}

// How a held child ran, its id and whether the program had begun before Run().
struct HeldRun {
  // Left empty when the child had not ended within 20 s of Run.
  std::optional<ProcessEnd> end;
  // Starts true so that a child that could not be started fails the caller's check that it was
  // held.
  bool began_before_run = true;
};

HeldRun RunHeld(const std::string& server, const std::string& arguments, OutputPipe* output) {
  HeldRun run;
  Status status;
  std::unique_ptr<ChildProcess> child = ChildProcess::Start(server, arguments, output, &status);
  EXPECT_NE(child, nullptr) << status.message();
  if (child == nullptr) return run;
  EXPECT_NE(child->identity().pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // After 50 ms a held child must not have run the program yet, so no .args file may exist.
  run.began_before_run = FileExist(server + ".args");
  // Ended reports nothing while the child is held.
  EXPECT_EQ(child->Ended(), std::nullopt);
  status = child->Run();
  EXPECT_TRUE(status.ok()) << status.message();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls every 10 ms for up to 20 s; the assignment keeps the last answer in run.end.
  while (!(run.end = child->Ended()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A second call must give the same end, so Ended can be asked more than once.
  EXPECT_EQ(child->Ended(), run.end) << "the same every time";
  // KillGroup runs whether the child ended or not, so nothing of its group outlives the test.
  EXPECT_TRUE(child->KillGroup().ok());
  return run;
}

TEST(ChildProcessTest, AHeldChildRunsOnlyWhenLetGoAndItsEndIsSeen) {
  struct Case {
    std::string plan;
    ProcessEnd end;
    int exit_status;
  };
  // Each case pairs a plan with the expected end and its ExitStatusOf value. A signalled end maps
  // to 128 plus the signal, so SIGSEGV (11 on Linux) gives 139. On Windows a crash keeps its
  // exception code as both the code and the status.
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
    // The quoted "a b" must arrive as one argument, without its quotes.
    HeldRun run = RunHeld(server, "server \"a b\" -port=7777", nullptr);
    EXPECT_FALSE(run.began_before_run) << c.plan;
    ASSERT_TRUE(run.end.has_value()) << c.plan;
    EXPECT_EQ(*run.end, c.end) << c.plan;
    EXPECT_EQ(ExitStatusOf(*run.end), c.exit_status) << c.plan;
    EXPECT_EQ(RecordedArgs(server), "server\na b\n-port=7777\n");
  }
}

TEST(ChildProcessTest, AProgramThatCannotBeStartedIsReportedWithItsReason) {
  Status status;
  std::unique_ptr<ChildProcess> child =
      ChildProcess::Start(NativeRelativePath("\\no\\such\\ucc.exe"), "", nullptr, &status);
  // Windows finds out at the start, POSIX when the held child runs the program.
  if (child != nullptr) status = child->Run();
  EXPECT_FALSE(status.ok());
  // Either way the failure must name the program that could not be run.
  EXPECT_NE(status.message().find("ucc.exe"), std::string::npos) << status.message();
}

TEST(ChildProcessTest, ItsOutputGoesIntoThePipeUntilEveryWriterHasClosedIt) {
  TempDir game;
  std::string server = InstallPlannedServer(game, "out=first err=second exit=0\n");
  Status status;
  std::unique_ptr<OutputPipe> pipe = OutputPipe::Create(&status);
  ASSERT_NE(pipe, nullptr) << status.message();
  HeldRun run = RunHeld(server, "", pipe.get());
  ASSERT_TRUE(run.end.has_value());
  // The test's own writing end is closed here; only once every copy is closed can Read report the
  // pipe as closed.
  pipe->CloseWriting();
  std::string output;
  bool closed = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!closed && std::chrono::steady_clock::now() < deadline) {
    // A 16-byte buffer forces several reads, so the output is gathered across them.
    char buffer[16];
    size_t count = 0;
    ASSERT_TRUE(pipe->Read(buffer, std::chrono::milliseconds(100), &count, &closed).ok());
    output.append(buffer, count);
  }
  EXPECT_TRUE(closed);
  // Standard output and standard error both arrive in this one pipe, in the order they were
  // written.
  EXPECT_EQ(WithoutCarriageReturns(output), "first\nsecond\n");
}

std::int64_t ChildOf(const std::string& server) {
  EXPECT_TRUE(testing_support::WaitForFile(server + ".child"));
  // The .child file holds the pid of the process the server started.
  return std::stoll(ReadFile(server + ".child"));
}

bool EndsWithin(std::int64_t pid, std::chrono::seconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  // Checks every 10 ms; false once the limit passes with the process still running.
  while (testing_support::ProcessRuns(pid)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(ChildProcessTest, KillingTheGroupEndsWhatTheServerStarted) {
  TempDir game;
  std::string server = InstallPlannedServer(game, "child ready wait\n");
  Status status;
  std::unique_ptr<ChildProcess> child = ChildProcess::Start(server, "", nullptr, &status);
  ASSERT_NE(child, nullptr) << status.message();
  ASSERT_TRUE(child->Run().ok());
  std::int64_t helper = ChildOf(server);
  ASSERT_TRUE(testing_support::WaitForFile(server + ".ready"));
  EXPECT_TRUE(testing_support::ProcessRuns(helper));
  ASSERT_TRUE(child->KillGroup().ok());
  // Killing the group must end the helper as well, not only the server's first process.
  EXPECT_TRUE(EndsWithin(helper, std::chrono::seconds(20)));
  EXPECT_TRUE(EndsWithin(child->identity().pid, std::chrono::seconds(20)));
}

#ifndef _WIN32
// What a server leaves behind when it ends is found again from another
// program by the identity of its first process, and ended.
TEST(ProcessGroupTest, WhatIsLeftOfAGroupIsFoundAndStopped) {
  TempDir game;
  std::string server = InstallPlannedServer(game, "child exit=0\n");
  Status status;
  std::unique_ptr<ChildProcess> child = ChildProcess::Start(server, "", nullptr, &status);
  ASSERT_NE(child, nullptr) << status.message();
  ProcessIdentity first = child->identity();
  ASSERT_TRUE(child->Run().ok());
  std::int64_t helper = ChildOf(server);
  // Its first process has ended, as when its owner died: what it started runs on.
  ASSERT_TRUE(EndsWithin(first.pid, std::chrono::seconds(20)));

  std::unique_ptr<ProcessGroup> group = ProcessGroup::Open(first, &status);
  ASSERT_NE(group, nullptr) << status.message();
  // A process that got the id later names another group.
  EXPECT_EQ(ProcessGroup::Open({.pid = first.pid, .start = first.start + "0"}, &status), nullptr);
  EXPECT_TRUE(status.ok());
  // The helper still runs, so a 100 ms wait must fail before the stop request.
  EXPECT_FALSE(group->WaitForEnd(std::chrono::milliseconds(100)));
  ASSERT_TRUE(group->AskToStop().ok());
  // The stop reaches the helper even though the first process is gone, because it goes to the
  // whole group.
  EXPECT_TRUE(group->WaitForEnd(std::chrono::seconds(20)));
  EXPECT_FALSE(testing_support::ProcessRuns(helper));
  // With nothing of the group left, Open answers null with an ok status.
  EXPECT_EQ(ProcessGroup::Open(first, &status), nullptr);
  EXPECT_TRUE(status.ok());
}
#endif

TEST(FileLockTest, OneHolderAtATimeAndNothingThatIsNoFile) {
  TempDir folder;
  std::string path = folder.str() + NativeRelativePath("\\owner.lock");
  Status status;
  std::unique_ptr<FileLock> held = FileLock::TryTake(path, &status);
  ASSERT_NE(held, nullptr) << status.message();
  EXPECT_EQ(FileLock::TryTake(path, &status), nullptr);
  // A lock that is already held is reported as null with ok, not as an error.
  EXPECT_TRUE(status.ok()) << "held, not failed: " << status.message();
  held.reset();
  // Releasing the first holder frees the lock for the next one.
  EXPECT_NE(FileLock::TryTake(path, &status), nullptr) << status.message();

  std::filesystem::create_directory(folder.path() / "folder.lock");
  // A directory at the path is refused with a failed status rather than taken as a lock.
  EXPECT_EQ(FileLock::TryTake((folder.path() / "folder.lock").string(), &status), nullptr);
  EXPECT_FALSE(status.ok());
#ifndef _WIN32
  ASSERT_EQ(mkfifo((folder.path() / "pipe.lock").c_str(), 0600), 0);
  // A FIFO is refused as well, with a failed status.
  EXPECT_EQ(FileLock::TryTake((folder.path() / "pipe.lock").string(), &status), nullptr);
  EXPECT_FALSE(status.ok());
#endif
}

TEST(AppendingFileTest, AppendsAndCountsButRefusesWhatIsNoFile) {
  TempDir folder;
  std::string path = folder.str() + NativeRelativePath("\\server.log");
  testing_support::WriteFile(path, "old\n");
  Status status;
  std::unique_ptr<AppendingFile> file = AppendingFile::Open(path, &status);
  ASSERT_NE(file, nullptr) << status.message();
  // size() starts at the existing length, 4 for "old\n", and grows with each append to 8.
  EXPECT_EQ(file->size(), 4u);
  ASSERT_TRUE(file->Append("new\n").ok());
  EXPECT_EQ(file->size(), 8u);
  EXPECT_EQ(ReadFile(path), "old\nnew\n");
#ifndef _WIN32
  ASSERT_EQ(mkfifo((folder.path() / "pipe.log").c_str(), 0600), 0);
  // Opening a FIFO as an appending file must fail.
  EXPECT_EQ(AppendingFile::Open((folder.path() / "pipe.log").string(), &status), nullptr);
  EXPECT_FALSE(status.ok());
#endif
}

TEST(UdpPortTest, APortHeldOnIpv4OrIpv6AloneIsInUseAndAFreeOneCanBeBound) {
  for (testing_support::IpVersion version :
       {testing_support::IpVersion::kV4, testing_support::IpVersion::kV6}) {
    bool v6 = version == testing_support::IpVersion::kV6;
    std::uint16_t free_port;
    {
      testing_support::HeldUdpPort held(version);
      // A port of 0 from an IPv6 HeldUdpPort means this machine has no IPv6, so that round is
      // skipped.
      if (v6 && held.port() == 0) {
        std::cout << "IPv6 not checked: this machine has no IPv6\n";
        continue;
      }
      ASSERT_NE(held.port(), 0);
      // Remembered so that, once the holder is gone at scope end, the same port must bind freely.
      free_port = held.port();
      bool in_use = false;
      // Held on one family alone, the port must still count as in use, since TryBindUdpPort tries
      // IPv4 and then IPv6 only.
      Status status = TryBindUdpPort(held.port(), &in_use);
      EXPECT_FALSE(status.ok()) << (v6 ? "IPv6" : "IPv4");
      EXPECT_TRUE(in_use) << status.message();
      EXPECT_NE(status.message().find(std::to_string(held.port())), std::string::npos);
    }
    // Starting at true checks that the call itself clears in_use.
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
  // A second call returns the same path; an existing folder is no error.
  EXPECT_EQ(StateFolder("ZarnStateFolderTest", &status), first);
#ifndef _WIN32
  // Only the owner may use the folder: exactly owner read, write and execute, nothing for group or
  // others.
  EXPECT_EQ(std::filesystem::status(first).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
#endif
}

}  // namespace
}  // namespace platform
