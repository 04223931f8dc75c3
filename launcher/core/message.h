// Message: what Hostdeck tells the operator in a modal message box, and every
// fixed text it can tell. All boxes carry kCaption as their title and an OK
// button; the one question ("Clear all") is asked through UiPort::AskYesNo.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hostdeck {

// The main window's caption, the title of every message box.
inline constexpr std::string_view kCaption = "Kestrin's Vireruzo ZARN Server Launcher";

enum class Icon {
  kWarning,      // the exclamation icon: input the operator can correct
  kCritical,     // the stop icon: missing files, unknown game types, failures
  kInformation,  // the information icon: something to know, nothing refused
};

struct Message {
  std::string text;
  Icon icon;

  bool operator==(const Message&) const = default;
};

// Game folder and installation.
inline const Message kInvalidGameFolder{"Please set a valid path to ZARN game first.",
                                        Icon::kWarning};
inline const Message kPatchMissing{"This application requires ZARN Patch 1.4 by Kestrin.",
                                   Icon::kCritical};

// The launch, in the order of its checks.
inline const Message kInvalidPlayers{"Please enter a valid number of players (from 1 to 20).",
                                     Icon::kWarning};
inline const Message kInvalidPoints{"Please enter a valid points limit (from 10 to 500).",
                                    Icon::kWarning};
inline const Message kInvalidPort{"Please enter a valid port number.", Icon::kWarning};
inline const Message kInvalidTitle{"Please enter a valid server title.", Icon::kWarning};
inline const Message kInvalidTime{
    "Please enter a valid time limit value (from 5 minutes to 60 minutes).", Icon::kWarning};
inline const Message kInvalidAccountName{"Please enter a valid Vantor account user name.",
                                         Icon::kWarning};
inline const Message kInvalidAccountPassword{"Please enter a valid Vantor account password.",
                                             Icon::kWarning};
// The server URL is neither quoted nor escaped: a blank would end it there, a
// "?" or a quotation mark would start or hide options of the operator's
// making, and a control character (a line break, an escape) has no place in it.
inline const Message kUnsafeAccountName{
    "Please enter a Vantor account user name without blanks, question marks, quotation marks or "
    "control characters.",
    Icon::kWarning};
inline const Message kUnsafeAccountPassword{
    "Please enter a Vantor account password without blanks, question marks, quotation marks or "
    "control characters.",
    Icon::kWarning};
inline const Message kUnsafeServerPassword{
    "Please enter a server password without blanks, question marks, quotation marks or control "
    "characters.",
    Icon::kWarning};
inline const Message kUnsafeAdministratorPassword{
    "Please enter a server administrator password without blanks, question marks, quotation "
    "marks or control characters.",
    Icon::kWarning};
// With the administrator password box empty, the server gets the password made
// for this installation; it is made, and told, once.
Message AdministratorPasswordMade(std::string_view password);
Message AdministratorPasswordNotMade(std::string_view reason);
inline const Message kNoMap{"Please choose a map first.", Icon::kWarning};
// The map file opens the server URL: a blank, tab or quotation mark would end
// or split it, a "?" start an option, a leading "-" make it an option itself.
inline const Message kUnsafeMapFile{
    "The map file name must not contain blanks, quotes or question marks, nor begin with a minus "
    "sign. Please rename the map file and choose it again.",
    Icon::kWarning};
inline const Message kMapFileMissing{
    "Map file not found. Please select another map from the list and try again.", Icon::kCritical};
// The chosen mode is refused by the map's prefix (the earlier tool's `Varovani`).
inline const Message kModeNotForMap{"The selected mode is not supported by this map.",
                                    Icon::kWarning};
inline const Message kInvalidGameType{"Invalid game type.", Icon::kCritical};

// After the checks above: the server's own UDP port must be free on this machine.
Message PortInUse(int port);
Message PortUnusable(int port, std::string_view reason);

// Typing into a field by its name (hostdeck-cli's KEY=VALUE): what the box
// would not take.
Message NoSuchField(std::string_view key);
Message FieldChosenNotTyped(std::string_view key, std::string_view command);
Message CheckBoxTakesOneOrZero(std::string_view key);
Message FieldTooLong(std::string_view key, std::size_t input_limit);

// Other buttons of the main window.
inline constexpr std::string_view kClearAllQuestion =
    "Are you sure you want to restore all server settings to default?";
inline const Message kMapManagerFailed{"Opening Map Manager failed.", Icon::kCritical};

// The dialogs.
inline const Message kNoMapSelected{"Please select a map from the list and try again.",
                                    Icon::kWarning};
inline const Message kNoModeSelected{"Please choose a game mode from the list.", Icon::kWarning};
inline const Message kInvalidPath{"Please enter a valid path to ZARN game and try again.",
                                  Icon::kWarning};
inline const Message kPatchMissingForPath{
    "This application requires the final version of ZARN Patch 1.4 by Kestrin.", Icon::kCritical};

// The lists that "hostdeck-cli maps" prints.
inline constexpr std::string_view kOfficialMapsHeading = "Official maps:";
inline constexpr std::string_view kUnofficialMapsHeading = "Unofficial maps:";
inline constexpr std::string_view kUnofficialMapsNotOffered =
    "Unofficial maps: not offered without the patch maps";

// The servers that hostdeck-cli owns: what "status", "stop" and "launch" say.
// `since` is a time as UtcTimeText gives it.
inline constexpr std::string_view kNotRunningReport = "not running";
std::string RunningReport(std::string_view since, std::int64_t pid, std::string_view command_line);
std::string OwnerlessReport(std::string_view since, std::int64_t pid,
                            std::string_view command_line);
std::string StartingReport(std::int64_t owner_pid, std::string_view command_line);
std::string EndedReport(std::string_view since, std::int64_t pid);
// What a running server said when "status" asked it.
std::string Answering(std::uint16_t query_port, std::string_view summary);
std::string NotAnswering(std::uint16_t query_port, std::string_view reason);
inline constexpr std::string_view kStoppedWhenAsked = "stopped: the server ended when asked to";
std::string StoppedForcibly(std::chrono::seconds grace);
std::string EndedOnItsOwn(int exit_status);
// A watched server taken for hung; `reason` why the last query had no answer.
std::string ServerSilent(std::chrono::seconds hang_after, std::string_view reason);
std::string ServerNeverAnswered(std::chrono::seconds start_grace, std::string_view reason);
inline constexpr std::string_view kStoppedBetweenStarts =
    "stopped: the server had ended and was waiting to be started again";
// The operator's event hook (reported once a run).
std::string HookFailed(std::string_view event, std::string_view reason, int exit_status);
std::string HooksNotRun(std::size_t count);
std::string OwnerKilled(std::int64_t owner_pid, std::chrono::seconds wait);
Message ServerStillRunning(std::string_view since, std::int64_t pid);
Message ServerBeingStarted(std::int64_t owner_pid);
inline const Message kAnotherOwner{
    "Another hostdeck-cli is starting or running a server for these settings. Stop it with "
    "\"hostdeck-cli stop\" first.",
    Icon::kCritical};
Message RecordDamaged(std::string_view path, std::string_view damage);
Message RecordMovedAside(std::string_view path, std::string_view damage);
Message ServerNotStopped(std::string_view reason);
Message OwnerSilent(std::chrono::milliseconds wait, std::string_view reason);

// Instances: several servers on one host, each with settings of its own.
inline constexpr std::string_view kDefaultInstanceName = "(default)";
Message BadInstanceName(std::string_view name);
Message InstanceNotGiven();
Message PortOfInstance(std::string_view instance, std::uint16_t port);
std::string InstanceRunning(std::string_view since, std::int64_t pid, std::uint16_t game_port,
                            std::string_view answer);
std::string InstanceUnknown(std::string_view reason);
Message InstanceUnknownName(std::string_view name);
Message InstanceHasSettings(std::string_view name);
Message InstanceCopiedOntoItself(std::string_view name);
std::string InstanceCopied(std::string_view from, std::string_view to);

// "hostdeck-cli query" without --port, when the stored game port gives no
// query port; `game_port` as the operator can read it.
Message NoQueryPort(std::string_view game_port, int offset);

// Failures of the platform, with the reason it gave.
Message ServerStartFailed(std::string_view reason);
Message SettingsNotSaved(std::string_view reason);
Message SettingsUnreadable(std::string_view reason);

}  // namespace hostdeck
