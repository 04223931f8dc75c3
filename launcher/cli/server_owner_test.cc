// The servers that hostdeck-cli owns, with the built program, real processes,
// real kills and the stand-in server: never out of sight of "status" and
// "stop", stopped whole, their records read without waiting and their logs
// bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#endif

#include "launcher/core/instances.h"
#include "launcher/core/server_host.h"
#include "launcher/core/server_record.h"
#include "launcher/test_support/cli_program.h"
#include "launcher/test_support/sample_game.h"
#include "platform/detached_process.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/running_process.h"
#include "testing/run_program.h"
#include "testing/settings_sandbox.h"
#include "testing/temp_dir.h"
#include "testing/udp_socket.h"
#ifndef _WIN32
#include "testing/wine.h"
#endif

namespace hostdeck {
namespace {

using testing_support::ProgramRun;
using testing_support::ReadText;

// The arguments every launch in these tests begins with: the command, then the account name and
// password settings.
const std::vector<std::string> kLaunch = {"launch", "txtAccountName=op", "txtAccountPassword=pw"};

// Appends options after the base arguments, e.g. Launch({"--foreground"}) gives launch, the two
// account settings, then --foreground.
std::vector<std::string> Launch(std::vector<std::string> options = {}) {
  std::vector<std::string> args = kLaunch;
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

class ServerOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpServerOf(game_); }
  // After each test a stop with a grace of 0 ends any server a failed test left running, without
  // waiting for it to end by itself.
  void TearDown() override { Cli({"stop", "--grace", "0"}); }

  // Writes the plan beside the server program and removes the .ready and .child files of an
  // earlier run, so Ready() and Child() wait for this run's files instead of reading stale process
  // ids.
  void Plan(const std::string& plan) const {
    testing_support::WriteFile(server() + ".plan", plan);
    std::filesystem::remove(server() + ".ready");
    std::filesystem::remove(server() + ".child");
  }
  std::string server() const { return game_.server().string(); }
  // Waits for the server to write its .ready file and returns the process id written in it; the
  // shell-script test below writes $$ there, the shell's own pid.
  std::int64_t Ready() const {
    EXPECT_TRUE(testing_support::WaitForFile(server() + ".ready"));
    return std::stoll(testing_support::ReadFile(server() + ".ready"));
  }
  std::int64_t Child() const {
    EXPECT_TRUE(testing_support::WaitForFile(server() + ".child"));
    return std::stoll(testing_support::ReadFile(server() + ".child"));
  }
  // The file paths the CLI uses for its server: Record(), OwnerLock() and Log() name what these
  // tests read, lock and write by hand.
  HostFiles Files() const {
    HostFiles files;
    EXPECT_TRUE(HostFilesOf("", &files).ok());
    return files;
  }
  // Polls every 10 ms and returns false only when the process still runs once the limit has
  // passed.
  static bool EndsWithin(std::int64_t pid, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (testing_support::ProcessRuns(pid)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  testing_support::SettingsSandbox sandbox_{"LaunchdeckByKestrin"};
  SampleGame game_;
};

// A foreground run (as a supervisor runs it) is its server's owner: "status"
// sees it, a second launch is refused, and "stop" ends it through the run.
TEST_F(ServerOwnerTest, AForegroundRunIsSeenByStatusAndEndedByStop) {
  Plan("catch out=up ready wait exit=0\n");
  // The foreground launch runs as its own process, so the test can ask status and stop about it
  // while it waits.
  platform::Status status;
  std::unique_ptr<platform::DetachedProcess> run = platform::DetachedProcess::Start(
      HOSTDECK_CLI_PROGRAM, platform::JoinArguments(Launch({"--foreground"})), &status);
  ASSERT_NE(run, nullptr) << status.message();
  ASSERT_TRUE(run->Tell("").ok());
  // The pid in .ready is the server's, which status prints as "process N" and a refused launch
  // names.
  std::int64_t pid = Ready();

  ProgramRun seen = Cli({"status"});
  EXPECT_EQ(seen.exit_code, 0) << seen.error;
  EXPECT_TRUE(seen.output.starts_with("running since ")) << seen.output;
  EXPECT_NE(seen.output.find(", process " + std::to_string(pid) + ":\n"), std::string::npos);
  // A second launch is refused with exit 1 whether it would run in the background or in the
  // foreground.
  for (const std::vector<std::string>& second : {Launch(), Launch({"--foreground"})}) {
    ProgramRun refused = Cli(second);
    EXPECT_EQ(refused.exit_code, 1) << second.back();
    EXPECT_NE(refused.error.find("(process " + std::to_string(pid) + ") is still running."),
              std::string::npos)
        << refused.error;
  }

  ProgramRun stopped = Cli({"stop"});
  EXPECT_EQ(stopped.exit_code, 0) << stopped.error;
  EXPECT_EQ(stopped.output, "stopped: the server ended when asked to\n");
  std::string output;
  // Reads at most 1 MiB (1 << 20) of the foreground run's output within 20 s; carriage returns are
  // dropped so Windows line ends compare like POSIX ones.
  ASSERT_TRUE(run->ReadAnswer(std::chrono::seconds(20), 1 << 20, &output).ok());
  output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
#ifdef _WIN32
  EXPECT_TRUE(output.ends_with("up\nstop request 1\n")) << output;
#else
  // On POSIX the server reports the request it got as signal 15, SIGTERM.
  EXPECT_TRUE(output.ends_with("up\nstop request 15\n")) << output;
#endif
  // Exit code 3 is status's answer when no server runs, printed as "not running" in the
  // damaged-record test.
  EXPECT_EQ(Cli({"status"}).exit_code, 3);
}

// "stop" reaches whatever the server started, and a run that is stopped ends
// what the server left behind too.
TEST_F(ServerOwnerTest, AnOwnerWhoseLaunchWentBeforeItsAnswerKeepsTheServer) {
  Plan("catch ready wait exit=0\n");
  // The run handed straight to a "supervise" owner, formatted by FormatOwnedRun and written to its
  // input with Tell.
  OwnedRun run;
  run.executable = server();
  run.shown_command_line = "ucc.exe";
  run.detached = true;
  {
    platform::Status status;
    std::unique_ptr<platform::DetachedProcess> owner =
        platform::DetachedProcess::Start(HOSTDECK_CLI_PROGRAM, "supervise", &status);
    ASSERT_NE(owner, nullptr) << status.message();
    ASSERT_TRUE(owner->Tell(FormatOwnedRun(run)).ok());
  }  // gone without reading the answer, as a launch killed while it waits
  std::int64_t pid = Ready();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ProgramRun status = Cli({"status"});
  EXPECT_EQ(status.exit_code, 0) << status.output << status.error;
  EXPECT_NE(status.output.find(", process " + std::to_string(pid) + ":\n"), std::string::npos)
      << status.output;
  ExpectDone(Cli({"stop"}));
  // The stop must also end the server itself within 10 s, though the owner's answer was never
  // read.
  EXPECT_TRUE(EndsWithin(pid, std::chrono::seconds(10)));
}

TEST_F(ServerOwnerTest, AnEndedRunIsForgottenOnlyWhileNoOwnerIsAtWork) {
  platform::ProcessIdentity self;
  ASSERT_TRUE(platform::IdentifyOwnProcess(&self).ok());
  ServerRecord ended;
  // Same pid as this test process but a different start, so the identity matches no running
  // process: a record of a server that ended while its pid now belongs to another process.
  ended.process = {.pid = self.pid, .start = self.start + "1"};  // its id given again since
  ended.command_line = "ucc.exe";
  ASSERT_TRUE(WriteServerRecord(Files().Record(), ended).ok());
  {
    // An owner at work may have written the record since "status" read it.
    platform::Status status;
    std::unique_ptr<platform::FileLock> at_work =
        platform::FileLock::TryTake(Files().OwnerLock(), &status);
    ASSERT_NE(at_work, nullptr) << status.message();
    // While the test holds the owner lock, status reports no server (exit 3) yet leaves the
    // record; once the lock is released at the end of the block the same status removes it.
    EXPECT_EQ(Cli({"status"}).exit_code, 3);
    EXPECT_TRUE(platform::FileExist(Files().Record()));
  }
  EXPECT_EQ(Cli({"status"}).exit_code, 3);
  EXPECT_FALSE(platform::FileExist(Files().Record()));
}

TEST_F(ServerOwnerTest, AStopEndsTheServersWholeGroup) {
  struct Case {
    std::string plan;
    std::vector<std::string> stop;
    std::string said;
  };
  // Two cases: a server that catches the stop request and exits, and one that ignores it and is
  // killed after a 1 s grace; in both its helper child must end too.
  for (const Case& c : std::vector<Case>{
           {"catch child ready wait exit=0\n", {"stop"}, "stopped: the server ended when asked to"},
           {"ignore child ready wait\n",
            {"stop", "--grace", "1"},
            "stopped forcibly: the server had not ended 1 s after it was asked to"},
       }) {
    Plan(c.plan);
    ASSERT_EQ(Cli(Launch()).exit_code, 0) << c.plan;
    std::int64_t server = Ready(), helper = Child();
    EXPECT_TRUE(testing_support::ProcessRuns(helper));
    ProgramRun stopped = Cli(c.stop);
    EXPECT_EQ(stopped.exit_code, 0) << stopped.error;
    EXPECT_EQ(stopped.output, c.said + "\n");
    EXPECT_TRUE(EndsWithin(helper, std::chrono::seconds(10))) << c.plan;
    EXPECT_TRUE(EndsWithin(server, std::chrono::seconds(10))) << c.plan;
  }
}

#ifndef _WIN32
// A server that is a shell script with a background job and a pipeline.
TEST_F(ServerOwnerTest, AStopLeavesNoProcessOfTheServersGroup) {
  // A shell script as the server: two background jobs make four processes in all (sh, sleep, sleep
  // and cat), and $$ written to .ready is the shell's pid, which the test then uses as the group
  // id.
  testing_support::WriteFile(server(),
                             "#!/bin/sh\n"
                             "sleep 300 &\n"
                             "sleep 300 | cat &\n"
                             "echo $$ > \"$0.ready\"\n"
                             "wait\n");
  std::filesystem::permissions(server(), std::filesystem::perms::owner_all);
  ASSERT_EQ(Cli(Launch()).exit_code, 0);
  std::int64_t group = Ready();
  // The background jobs may not exist yet when .ready appears, so the count is polled for up to 10
  // s before it is checked.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (testing_support::ProcessesOfGroup(group).size() < 4 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(testing_support::ProcessesOfGroup(group).size(), 4u) << "sh, sleep, sleep and cat";
  ProgramRun stopped = Cli({"stop"});
  EXPECT_EQ(stopped.exit_code, 0) << stopped.error;
  // After the stop no process of that group is left, background jobs and pipeline included.
  EXPECT_EQ(testing_support::ProcessesOfGroup(group), std::vector<std::int64_t>{});
}

// SIGTERM to a foreground run whose server ignores it: the grace, then the kill.
TEST_F(ServerOwnerTest, AForegroundRunKillsAServerThatIgnoresTheRequestAfterItsGrace) {
  Plan("ignore child ready wait\n");
  // The run gets SIGTERM once the server's .ready file exists.
  ProgramRun run = testing_support::RunProgramSignalledWhen(
      HOSTDECK_CLI_PROGRAM, platform::JoinArguments(Launch({"--foreground", "--grace", "1"})),
      server() + ".ready", SIGTERM);
  EXPECT_TRUE(run.ended);
  // 128 + SIGKILL, that is 137, the shell convention for a process ended by signal 9, reports that
  // the server had to be killed after its 1 s grace.
  EXPECT_EQ(run.exit_code, 128 + SIGKILL);
  EXPECT_EQ(run.error, "stopped forcibly: the server had not ended 1 s after it was asked to\n");
  EXPECT_TRUE(EndsWithin(Child(), std::chrono::seconds(10)));
  EXPECT_EQ(Cli({"status"}).exit_code, 3);
}

// An owner killed outright takes its server's first process with it; what
// the server started is still found through the record, and stopped.
TEST_F(ServerOwnerTest, WhatAKilledOwnerLeavesIsFoundAndStopped) {
  // The same kill of the owner in both launch modes, background and foreground.
  for (bool foreground : {false, true}) {
    Plan("catch child ready wait exit=0\n");
    std::unique_ptr<platform::DetachedProcess> run;
    if (foreground) {
      platform::Status status;
      run = platform::DetachedProcess::Start(
          HOSTDECK_CLI_PROGRAM, platform::JoinArguments(Launch({"--foreground"})), &status);
      ASSERT_NE(run, nullptr) << status.message();
      ASSERT_TRUE(run->Tell("").ok());
    } else {
      ASSERT_EQ(Cli(Launch()).exit_code, 0);
    }
    std::int64_t server = Ready(), helper = Child();
    RecordRead read;
    ASSERT_TRUE(ReadServerRecord(Files().Record(), &read).ok());
    ASSERT_EQ(read.kind, RecordRead::Kind::kRecord);
    // Kills the owner named in the record with SIGKILL, which it cannot catch; the server's first
    // process ends with it but the helper it started runs on.
    ASSERT_EQ(kill(static_cast<pid_t>(read.record.owner.pid), SIGKILL), 0);
    EXPECT_TRUE(EndsWithin(server, std::chrono::seconds(10))) << foreground;
    EXPECT_TRUE(testing_support::ProcessRuns(helper));

    ProgramRun seen = Cli({"status"});
    EXPECT_EQ(seen.exit_code, 0) << seen.error;
    EXPECT_NE(seen.output.find("without the hostdeck-cli that owned it"), std::string::npos)
        << seen.output;
    // A new launch is refused while the helper left behind still belongs to the recorded server.
    EXPECT_EQ(Cli(Launch()).exit_code, 1) << "never a second one beside it";
    ProgramRun stopped = Cli({"stop"});
    EXPECT_EQ(stopped.exit_code, 0) << stopped.error;
    EXPECT_TRUE(EndsWithin(helper, std::chrono::seconds(10)));
    EXPECT_EQ(Cli({"status"}).exit_code, 3);
  }
}

// A Windows server runs through `wine`, whose wineserver serves every Wine
// program of the prefix: it is never in the server's group, which a stop ends.
TEST_F(ServerOwnerTest, AStopOfAWindowsServerSparesTheWineserver) {
  std::string unavailable = testing_support::ReadyWine();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  testing_support::InstallRecordArgs(server(), testing_support::WindowsRecordArgs());
  Plan("catch ready wait exit=0\n");
  ProgramRun launched = Cli(Launch());
  ASSERT_EQ(launched.exit_code, 0) << launched.error;
  Ready();
  RecordRead read;
  ASSERT_TRUE(ReadServerRecord(Files().Record(), &read).ok());
  // All processes in the group led by the recorded server pid, which is what a stop ends.
  std::vector<std::int64_t> group = testing_support::ProcessesOfGroup(read.record.process.pid);
  EXPECT_FALSE(group.empty());
  // Debian's wineserver is a script that runs the server of its architecture.
  std::vector<std::int64_t> wineservers;
  // Every running wineserver under either architecture's path is collected, and none may be a
  // member of the server's group.
  for (const char* program : {"/usr/lib/wine/wineserver64", "/usr/lib/wine/wineserver32"}) {
    for (std::int64_t pid : testing_support::ProcessesRunning(program)) wineservers.push_back(pid);
  }
  ASSERT_FALSE(wineservers.empty());
  for (std::int64_t pid : wineservers) {
    EXPECT_EQ(std::count(group.begin(), group.end(), pid), 0) << "wineserver " << pid;
  }
  ProgramRun stopped = Cli({"stop"});
  EXPECT_EQ(stopped.exit_code, 0) << stopped.error;
  EXPECT_EQ(stopped.output, "stopped: the server ended when asked to\n");
  // After the stop nothing of the server's group is left.
  EXPECT_EQ(testing_support::ProcessesOfGroup(read.record.process.pid),
            std::vector<std::int64_t>{});
}

// A server that an earlier hostdeck-cli left running on its own, with the
// record it wrote then.
TEST_F(ServerOwnerTest, AServerRecordedByAnEarlierHostdeckCliIsStillFoundAndStopped) {
  Plan("catch ready wait exit=0\n");
  platform::Status status;
  // Started directly, not through hostdeck-cli, so only the hand-written record below ties it to
  // the CLI.
  std::unique_ptr<platform::DetachedProcess> started =
      platform::DetachedProcess::Start(server(), "server", &status);
  ASSERT_NE(started, nullptr) << status.message();
  Ready();
  platform::ProcessIdentity identity = started->identity();
  // A record in key=value lines with pid, start, started and command but no owner; started=60 is
  // seconds after the epoch, which status prints as 1970-01-01 00:01:00 UTC.
  testing_support::WriteFile(Files().Record(), "pid=" + std::to_string(identity.pid) +
                                                   "\nstart=" + identity.start +
                                                   "\nstarted=60\ncommand=ucc.exe server\n");
  ProgramRun seen = Cli({"status"});
  EXPECT_EQ(seen.exit_code, 0) << seen.error;
  EXPECT_TRUE(seen.output.starts_with("running since 1970-01-01 00:01:00 UTC, process "))
      << seen.output;
  ProgramRun stopped = Cli({"stop"});
  EXPECT_EQ(stopped.output, "stopped: the server ended when asked to\n");
  EXPECT_TRUE(EndsWithin(identity.pid, std::chrono::seconds(10)));
}
#endif

// Whatever stands in the record's place, no command waits on it, none takes
// it for a server, and a launch moves it aside and goes on.
TEST_F(ServerOwnerTest, ADamagedRecordIsReportedAndALaunchMovesItAside) {
  // Each case puts something other than a readable record at the record's path: nothing, a control
  // byte in the text, 10 MiB (10 << 20) of one digit, a directory, or a FIFO, whose opening for
  // reading blocks until a writer comes.
  std::string record = Files().Record();
  struct Case {
    std::string name;
    std::function<void()> make;
  };
  for (const Case& c : std::vector<Case>{
           {"empty", [&] { testing_support::WriteFile(record, ""); }},
           {"garbled", [&] { testing_support::WriteFile(record, "pid=12\x01garbled"); }},
           {"huge", [&] { testing_support::WriteFile(record, std::string(10 << 20, '7')); }},
           {"a folder", [&] { std::filesystem::create_directory(record); }},
#ifndef _WIN32
           {"a pipe", [&] { ASSERT_EQ(mkfifo(record.c_str(), 0600), 0); }},
#endif
       }) {
    // Both the path and any earlier .damaged copy are cleared, so each case starts from its own
    // damage and the move aside at launch has nothing in its way.
    std::filesystem::remove_all(record);
    std::filesystem::remove_all(record + ".damaged");
    c.make();
    // Neither status nor stop may block on it: each must end, exit 3 with "not running" and warn
    // that launch moves it aside.
    for (std::string command : {"status", "stop"}) {
      ProgramRun run = Cli({command});
      EXPECT_TRUE(run.ended) << c.name << ": " << command << " waited";
      EXPECT_EQ(run.exit_code, 3) << c.name << ": " << command;
      EXPECT_EQ(run.output, "not running\n") << c.name;
      EXPECT_TRUE(run.error.starts_with("warning: " + record + " is damaged (")) << run.error;
      EXPECT_NE(run.error.find("\"hostdeck-cli launch\" moves it aside"), std::string::npos);
    }
    // A server that writes .ready and then keeps running, so the status after the launch sees it.
    Plan("ready sleep=60000\n");
    ProgramRun launched = Cli(Launch());
    EXPECT_EQ(launched.exit_code, 0) << c.name << ": " << launched.error;
    EXPECT_TRUE(launched.error.starts_with("warning: " + record + " was damaged ("))
        << launched.error;
    // symlink_status checks the moved entry itself without following any link, so a directory or
    // FIFO counts as well as a file.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(record + ".damaged")));
    Ready();
    EXPECT_EQ(Cli({"status"}).exit_code, 0) << c.name;
    EXPECT_EQ(Cli({"stop", "--grace", "0"}).exit_code, 0) << c.name;
  }
}

// Each launch begins a log of its own with its command line; a talkative
// server's output goes on in new logs, of which a bounded number is kept.
TEST_F(ServerOwnerTest, LogsAreBoundedAndEndWithTheServersLastLine) {
  std::string log = Files().Log();
  // Sizes of the current log and its numbered predecessors log.1, log.2 and so on, up to the first
  // number with no file.
  auto logs = [&] {
    std::vector<std::uintmax_t> sizes;
    for (int n = 0; std::filesystem::exists(n == 0 ? log : log + "." + std::to_string(n)); ++n) {
      sizes.push_back(std::filesystem::file_size(n == 0 ? log : log + "." + std::to_string(n)));
    }
    return sizes;
  };
  // Polls status every 50 ms until it no longer reports a running server, for at most 120 s.
  auto wait_until_ended = [&] {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (Cli({"status"}).exit_code == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  };
#ifdef _WIN32
  // Fewer bytes through Wine's pipes; the same rotation in smaller logs.
  const int lines = 60000;  // 6 MB
  const std::vector<std::string> limits = {"--log-size", "1024", "--log-keep", "3"};
  const std::uintmax_t size = 1 << 20;
  const size_t keep = 3;
#else
  // 1,500,000 lines make about 150 MB, about 100 bytes a line, with no limits given: each log at
  // most 16 MiB (16 << 20) and 5 older logs kept.
  const int lines = 1500000;  // 150 MB
  const std::vector<std::string> limits = {};
  const std::uintmax_t size = 16 << 20;
  const size_t keep = 5;
#endif
  Plan("out=first exit=0\n");
  ProgramRun first = Cli(Launch(limits));
  ASSERT_EQ(first.exit_code, 0) << first.error;
  wait_until_ended();
  std::string first_log = ReadText(log);
  // The log opens with the launch time as YYYY-MM-DD HH:MM:SS, 19 characters (10 + 1 + 8), then "
  // UTC: " and what the launch printed.
  EXPECT_EQ(first_log.find(" UTC: " + first.output), 19u) << first_log;
  EXPECT_TRUE(first_log.ends_with("\nfirst\n")) << first_log;

  Plan("flood=" + std::to_string(lines) + " out=the-last-line exit=0\n");
  ProgramRun talkative = Cli(Launch(limits));
  ASSERT_EQ(talkative.exit_code, 0) << talkative.error;
  wait_until_ended();
  std::vector<std::uintmax_t> sizes = logs();
  // keep + 1 files: the current log plus the kept older ones, e.g. 6 on POSIX; each stays within
  // the size limit, and the newest still ends with the server's last line.
  EXPECT_EQ(sizes.size(), keep + 1);
  for (std::uintmax_t each : sizes) EXPECT_LE(each, size);
  EXPECT_TRUE(ReadText(log).ends_with("\nthe-last-line\n"));
  // The first launch's log has gone the way of the oldest.
  EXPECT_EQ(ReadText(log + "." + std::to_string(keep)).find("\nfirst\n"), std::string::npos);
}

}  // namespace
}  // namespace hostdeck
