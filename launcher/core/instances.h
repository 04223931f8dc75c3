// Instances: several servers of one operator on one host, each with settings,
// a settings lock, a record, an owner and logs of its own. The default
// instance has no name: its settings and state folder are those an operator
// had before instances came. A named instance keeps its settings in the
// settings store's instance of that name and its state in
// <state folder>/instances/<name>.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/core/actions.h"
#include "launcher/core/message.h"
#include "launcher/core/server_host.h"
#include "platform/settings_store.h"
#include "platform/status.h"

namespace hostdeck {

inline constexpr std::size_t kLongestInstanceName = 32;

// Whether `name` can name an instance: 1 to 32 letters, digits, "-" and "_",
// not beginning with "-". The default instance is the empty name.
bool IsInstanceName(std::string_view name);

// The instance that Hostdeck.exe's arguments name: "/instance NAME" (any
// case), the default one ("") without it; other arguments are left alone, as
// they always were. `error` when the option has no name or a bad one.
struct WindowArguments {
  std::string instance;
  std::optional<Message> error;
};
WindowArguments ParseWindowArguments(const std::vector<std::string>& args);

// The main window's caption for `instance`: the plain caption for the default one.
std::string InstanceCaption(std::string_view caption, std::string_view instance);

// The files of an instance's servers (the state folder made when absent).
platform::Status HostFilesOf(std::string_view instance, HostFiles* files);

// Every instance that has settings or a record, the default one ("") first,
// then the named ones in the order of their names.
std::vector<std::string> AllInstances(const platform::SettingsStore& store);

// "instances": a line for each of AllInstances, the default one as "(default)".
Outcome ListInstances(const platform::SettingsStore& store);

// A running server of an instance other than `instance` that uses one of the
// ports a launch of `instance` would use (its game port or its query port) as
// its own game or query port.
struct PortInUseBy {
  std::string instance;
  std::uint16_t port = 0;
};
std::optional<PortInUseBy> FindPortInUse(const platform::SettingsStore& store,
                                         std::string_view instance, std::uint16_t game_port,
                                         std::uint16_t query_port);

// The check that a launch of `instance` makes before the system's port check:
// that no running server of another instance uses its game port or its query
// port (`query_port`; 0: the game port + 10). Its refusal names that instance.
Actions::PortGuard OtherInstancesPortGuard(const platform::SettingsStore& store,
                                           std::string instance, std::uint16_t query_port = 0);

// "status --all": one line for each instance, with whether its server runs,
// since when, its game port and, where it answers, its players and map.
Outcome StatusOfAll(const platform::SettingsStore& store);

// "stop --all": each instance's running server stopped, a line each.
Outcome StopAll(const platform::SettingsStore& store, std::chrono::seconds grace);

// "copy-from": the stored settings of instance `from` (its game folder, and its
// passwords where they are saved) made the settings of `to`.
Outcome CopySettings(std::string_view from, std::string_view to);

}  // namespace hostdeck
