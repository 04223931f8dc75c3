// A launch of the dedicated server: the launch that passed every check, the
// ways a front end has its server started once the settings are saved (the
// window's server on its own, hostdeck-cli's owner that outlives it or owner
// in its own process), and what the launch came to. The launch itself, from
// the checks to the start, is Actions::Launch.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "launcher/core/outcome.h"
#include "launcher/core/server_command_line.h"
#include "launcher/core/server_host.h"
#include "platform/stop_requests.h"

namespace hostdeck {

// A launch whose every check passed: the game folder it was checked against
// and the values its server URL is made of.
struct PreparedLaunch {
  std::string game_folder;
  LaunchValues values;
  // The administrator password box is empty and none was made for this
  // installation yet: values.administrator_password is made anew, and the
  // launch keeps it.
  bool administrator_password_made = false;
};

// The server's command line as the operator sees it: its passwords masked
// unless `show_passwords`.
std::string ShownCommandLine(const PreparedLaunch& launch, bool show_passwords);

// Starts the server of a launch whose settings were saved (or could not be):
// done, or why not.
using ServerStart = std::function<Outcome(const PreparedLaunch&)>;

// The window's start: the server on its own, not waited for; it outlives us.
Outcome StartServerAlone(const PreparedLaunch& launch);

// hostdeck-cli's plain launch: `owner_program owner_arguments` is started to
// outlive us and own the server as `options` say (StartOwner), and answers
// within `wait` whether the server started.
ServerStart StartWithDetachedOwner(std::string owner_program, std::string owner_arguments,
                                   OwnedRun options, std::chrono::milliseconds wait);

// hostdeck-cli's foreground launch: this process owns the server as `options`
// say (ServerOwner::Start); once it started, *owner holds it for the caller to
// watch. REQUIRES: `files`, `requests` and `owner` outlive the start.
ServerStart StartWithOwnerHere(const HostFiles& files, OwnedRun options,
                               platform::StopRequests& requests,
                               std::unique_ptr<ServerOwner>* owner);

// What a launch came to: done (checked, saved and started); refused by a
// check or by a value the store cannot hold, with nothing saved or started;
// kSavedNotStarted or kStartedNotSaved; failed when it neither saved nor
// started.
struct LaunchOutcome : Outcome {
  // The launch whose server started (done or kStartedNotSaved).
  std::optional<PreparedLaunch> started;
};

}  // namespace hostdeck
