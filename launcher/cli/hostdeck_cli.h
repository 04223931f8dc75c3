// hostdeck-cli: the headless front end for operators without a desktop: a
// table of commands, each parsing its arguments, calling actions of the core
// (actions.h, server_host.h, server_query.h), printing what they came to and
// turning that into the exit code. A command loads the settings and saves them
// only where its action says so. What an action reports goes to stdout; its
// messages go to stderr, prefixed "note: ", "warning: " or "error: " by icon.
#pragma once

#include <chrono>
#include <iosfwd>
#include <span>
#include <string>

#include "launcher/core/foreground_run.h"
#include "launcher/core/outcome.h"
#include "platform/settings_store.h"

namespace hostdeck {

// Exit codes, each with one meaning (the help says them). Once a foreground
// launch's server has started, the exit status is the server's own instead.
inline constexpr int kCliOk = 0;               // done; for launch: started and saved
inline constexpr int kCliRefused = 1;          // refused or failed: nothing saved, nothing started
inline constexpr int kCliUsage = 2;            // the command line itself is wrong; nothing done
inline constexpr int kCliNotRunning = 3;       // status, stop: the recorded server does not run
inline constexpr int kCliSavedNotStarted = 4;  // launch: the settings saved, the start failed
inline constexpr int kCliStartedNotSaved = 5;  // launch: the server started, the save failed
inline constexpr int kCliNoAnswer = 6;         // query: nothing answered

// How long a command that changes the settings waits for another program that
// is changing them.
inline constexpr std::chrono::milliseconds kSettingsWait{10000};

// What a run of hostdeck-cli works with besides its arguments.
struct CliEnvironment {
  platform::SettingsStore& store;
  std::string own_folder;  // the folder with MapList and Modes
  // What a plain launch starts to own its server ("hostdeck-cli supervise"):
  // this program.
  std::string owner_program;
  // How long a command that changes the settings waits for another program
  // that is changing them.
  std::chrono::milliseconds settings_wait = kSettingsWait;
  // Where a foreground run's restarts take their time from; null: real time.
  RestartClock* clock = nullptr;
};

// Runs one command; `args` are the arguments after the program name. A
// command that changes the settings holds them locked from its load to its
// save, so that no update is lost.
int RunHostdeckCli(std::span<const std::string> args, const CliEnvironment& environment,
                   std::ostream& out, std::ostream& err);

}  // namespace hostdeck
