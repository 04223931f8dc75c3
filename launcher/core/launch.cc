/*
 * Turns a PreparedLaunch into the server's command line and into the ServerStart functions a front
 * end hands to the launch. RunOf fills an OwnedRun with the executable, arguments, masked command
 * line and ports for the owner-based starts. StartWithDetachedOwner copies everything it needs
 * into its function, while StartWithOwnerHere keeps references and writes the started owner
 * through the caller's pointer.
 */
#include "launcher/core/launch.h"

#include <utility>

#include "launcher/core/game_folder.h"
#include "launcher/core/server_query.h"

namespace hostdeck {
namespace {

// What an owner runs for `launch`, with the owner's options.
OwnedRun RunOf(const PreparedLaunch& launch, OwnedRun options) {
  options.executable = ServerExecutable(launch.game_folder);
  options.arguments = ServerArguments(ServerUrl(launch.values));
  // The owner's shown command line always has its passwords masked.
  options.shown_command_line = ShownCommandLine(launch, false);
  // Checked by the launch: the game port is a port, and leaves room for its
  // query port.
  options.game_port = QueryPortOf(launch.values.port)
                          ? static_cast<std::uint16_t>(std::stoi(launch.values.port))
                          : 0;
  // A query port the caller already set in options wins; otherwise the one QueryPortOf derives
  // from the game port is used, or 0 when it derives none.
  if (options.query_port == 0) options.query_port = QueryPortOf(launch.values.port).value_or(0);
  return options;
}

}  // namespace

std::string ShownCommandLine(const PreparedLaunch& launch, bool show_passwords) {
  return ServerCommandLine(
      launch.game_folder,
      ServerUrl(show_passwords ? launch.values : WithPasswordsMasked(launch.values)));
}

Outcome StartServerAlone(const PreparedLaunch& launch) {
  platform::Status started = StartServer(launch.game_folder, ServerUrl(launch.values));
  return started.ok() ? Outcome::Done() : Outcome::Failed({started.message(), Icon::kCritical});
}

ServerStart StartWithDetachedOwner(std::string owner_program, std::string owner_arguments,
                                   OwnedRun options, std::chrono::milliseconds wait) {
  // Captures by value, so the function stays usable after the arguments given here are gone.
  return [=](const PreparedLaunch& launch) {
    return StartOwner(owner_program, owner_arguments, RunOf(launch, options), wait);
  };
}

ServerStart StartWithOwnerHere(const HostFiles& files, OwnedRun options,
                               platform::StopRequests& requests,
                               std::unique_ptr<ServerOwner>* owner) {
  // files and requests are captured by reference and owner as a pointer; each call replaces *owner
  // with the newly started owner.
  return [&files, options = std::move(options), &requests, owner](const PreparedLaunch& launch) {
    Outcome started;
    *owner = ServerOwner::Start(files, RunOf(launch, options), requests, &started);
    return started;
  };
}

}  // namespace hostdeck
