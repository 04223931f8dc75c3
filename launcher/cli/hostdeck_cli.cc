#include "launcher/cli/hostdeck_cli.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "launcher/core/foreground_run.h"
#include "launcher/core/game_folder.h"
#include "launcher/core/main_window.h"
#include "launcher/core/map_dialog.h"
#include "launcher/core/mode_dialog.h"
#include "launcher/core/path_dialog.h"
#include "launcher/core/server_record.h"
#include "launcher/core/stored_settings.h"
#include "platform/child_process.h"
#include "platform/stop_requests.h"

namespace hostdeck {
namespace {

// Each exit code with its one meaning, for the help; the code uses the constants.
struct ExitCode {
  int code;
  std::string_view meaning;
};

constexpr ExitCode kExitCodes[] = {
    {kCliOk, "done (launch: the server started and the settings were saved; status: it runs)"},
    {kCliRefused, "refused or failed, the reason on stderr: nothing saved, nothing started"},
    {kCliUsage, "wrong usage: nothing done"},
    {kCliNotRunning, "status and stop: no server that \"hostdeck-cli launch\" started runs"},
    {kCliSavedNotStarted,
     "launch only: the settings were saved, but the server could not be started (the\n"
     "     reason is on stderr)"},
    {kCliStartedNotSaved,
     "launch only: the server started, but the settings could not be saved (the reason\n"
     "     is on stderr)"},
};

constexpr std::string_view kForegroundExit =
    "launch --foreground: once the server has started, hostdeck-cli exits with the\n"
    "server's exit status (128 + N when signal N ended it), whatever it is.";

// Reports a wrong command line; the usage follows the reason.
class UsageError {
 public:
  explicit UsageError(std::string reason) : reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// The operator at the other end of the windows: messages go to stderr, the
// dialogs are answered from the command line.
class CliUi : public UiPort {
 public:
  CliUi(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  void ShowMessage(const Message& message) override {
    if (message.icon == Icon::kInformation) {
      err_ << "note: " << message.text << '\n';
      return;
    }
    err_ << (message.icon == Icon::kWarning ? "warning: " : "error: ") << message.text << '\n';
    refused_ = true;
  }

  bool AskYesNo(std::string_view question) override {
    if (yes_) return true;
    err_ << "error: " << question << " Answer Yes with --yes.\n";
    refused_ = true;
    return false;
  }

  void ShowMapDialog(MapDialog& dialog) override {
    if (listing_) {
      PrintList("Official maps:", dialog.lstOfficial());
      if (dialog.optUnofficial_enabled()) {
        PrintList("Unofficial maps:", dialog.filUnofficial());
      } else {
        out_ << "Unofficial maps: not offered without the patch maps\n";
      }
      return;
    }
    // Like a click, choosing a disabled kind does nothing.
    if (unofficial_ && dialog.optUnofficial_enabled()) dialog.optUnofficial_Click();
    (dialog.optOfficial() ? dialog.lstOfficial() : dialog.filUnofficial()).Select(choice_);
    dialog.cmdOk_Click();
  }

  void ShowModeDialog(ModeDialog& dialog) override {
    if (listing_) {
      for (const std::string& name : dialog.filModes().names()) out_ << name << '\n';
      return;
    }
    dialog.filModes().Select(choice_);
    dialog.cmdOk_Click();
  }

  void ShowPathDialog(PathDialog& dialog) override {
    dialog.txtPath() = choice_;
    dialog.cmdOk_Click();
  }

  void ShowAboutDialog() override {}

  // What the next dialog is answered with.
  void Choose(std::string choice, bool unofficial = false) {
    choice_ = std::move(choice);
    unofficial_ = unofficial;
  }
  void ListOnly() { listing_ = true; }
  void AnswerYes() { yes_ = true; }

  // Whether any message was shown: the run then ends as refused.
  bool refused() const { return refused_; }

 private:
  void PrintList(std::string_view heading, const FileList& list) {
    out_ << heading << '\n';
    for (const std::string& name : list.names()) out_ << "  " << name << '\n';
  }

  std::ostream& out_;
  std::ostream& err_;
  std::string choice_;
  bool unofficial_ = false;
  bool listing_ = false;
  bool yes_ = false;
  bool refused_ = false;
};

// Types KEY=VALUE into the window's field, within what the field takes.
void Type(ServerSettings& controls, std::string_view assignment) {
  size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    throw UsageError("expected KEY=VALUE, got \"" + std::string(assignment) + "\"");
  }
  std::string key(assignment.substr(0, equals));
  std::string_view value = assignment.substr(equals + 1);
  const Setting* setting = FindSetting(key);
  if (setting == nullptr) throw UsageError("no field is named " + key);
  if (setting->locked) {
    throw UsageError(key + " cannot be typed into; choose it with \"hostdeck-cli " +
                     (setting->text == &ServerSettings::txtMap ? "map" : "mode") + "\"");
  }
  if (setting->tick != nullptr && value != "1" && value != "0") {
    throw UsageError(key + " is a check box: 1 or 0");
  }
  if (setting->input_limit != 0 && value.size() > setting->input_limit) {
    throw UsageError(key + " takes at most " + std::to_string(setting->input_limit) +
                     " characters");
  }
  SetSettingValue(controls, *setting, value);
}

std::string PrintedCommandLine(const PreparedLaunch& launch, bool show_passwords) {
  return ServerCommandLine(
      launch.game_folder,
      ServerUrl(show_passwords ? launch.values : WithPasswordsMasked(launch.values)));
}

// The arguments of a command, taken by its handler.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string_view> args) : args_(std::move(args)) {}

  bool TakeFlag(std::string_view flag) {
    auto found = std::find(args_.begin(), args_.end(), flag);
    if (found == args_.end()) return false;
    args_.erase(found);
    return true;
  }

  // "--option VALUE" or "--option=VALUE".
  std::optional<std::string> TakeOption(std::string_view option) {
    for (auto arg = args_.begin(); arg != args_.end(); ++arg) {
      if (*arg == option) {
        if (arg + 1 == args_.end()) throw UsageError(std::string(option) + " needs a value");
        std::string value(arg[1]);
        args_.erase(arg, arg + 2);
        return value;
      }
      if (arg->starts_with(option) && arg->substr(option.size()).starts_with('=')) {
        std::string value(arg->substr(option.size() + 1));
        args_.erase(arg);
        return value;
      }
    }
    return std::nullopt;
  }

  // The whole number an option gives, within [lowest, highest].
  std::optional<int> TakeNumber(std::string_view option, int lowest, int highest) {
    std::optional<std::string> text = TakeOption(option);
    if (!text) return std::nullopt;
    int number = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size() || number < lowest ||
        number > highest) {
      throw UsageError(std::string(option) + " takes a whole number from " +
                       std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return number;
  }

  // What is left once the options are taken: none of them may be another option.
  const std::vector<std::string_view>& Rest() const {
    for (std::string_view arg : args_) {
      if (arg.starts_with("--")) throw UsageError("unknown option " + std::string(arg));
    }
    return args_;
  }
  const std::vector<std::string_view>& Rest(size_t count) const {
    if (Rest().size() != count) throw UsageError("wrong number of arguments");
    return args_;
  }

 private:
  std::vector<std::string_view> args_;
};

// The server as a child of a foreground run; the operator's stop requests go on to it.
class ChildServer final : public ForegroundServer {
 public:
  explicit ChildServer(platform::StopRequests& requests) : requests_(requests) {}

  platform::Status Start(const PreparedLaunch& launch) {
    executable_ = ServerExecutable(launch.game_folder);
    arguments_ = ServerArguments(ServerUrl(launch.values));
    return StartAgain();
  }

  platform::ProcessEnd WaitForEnd() override {
    platform::ProcessEnd end = child_->Wait();
    requests_.PassOnTo(nullptr);  // its id is free for another process now
    return end;
  }

  platform::Status StartAgain() override {
    platform::Status status;
    child_ = platform::ChildProcess::Start(executable_, arguments_, &status);
    requests_.PassOnTo(child_.get());
    return status;
  }

  bool stop_asked() const override { return requests_.asked(); }

 private:
  platform::StopRequests& requests_;
  std::string executable_;
  std::string arguments_;
  std::unique_ptr<platform::ChildProcess> child_;
};

// Real time; a pause ends early on a stop request.
class SystemClock final : public RestartClock {
 public:
  explicit SystemClock(platform::StopRequests& requests) : requests_(requests) {}
  std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
  void Pause(std::chrono::seconds pause) override { requests_.WaitFor(pause); }

 private:
  platform::StopRequests& requests_;
};

class Run;

// Which settings a command needs: none, read, or read, changed and saved
// (those are held locked from the load to the save).
enum class SettingsUse { kNone, kRead, kChange };

struct Command {
  std::string_view name;
  SettingsUse settings;
  std::string_view synopsis;
  std::string_view description;
  void (Run::*handler)(Arguments& args);
};

class Run {
 public:
  Run(platform::SettingsStore& store, const std::string& own_folder, std::ostream& out,
      std::ostream& err, RestartClock* clock,
      std::unique_ptr<platform::SettingsStore::UpdateLock> lock, bool load)
      : store_(store),
        out_(out),
        err_(err),
        clock_(clock),
        lock_(std::move(lock)),
        ui_(out, err),
        window_(store, own_folder, ui_) {
    if (load) window_.Form_Load();
  }

  void Show(Arguments& args) {
    bool show_passwords = args.TakeFlag("--show-passwords");
    args.Rest(0);
    auto shown = [&](std::string value, bool password) {
      return password && !value.empty() && !show_passwords ? std::string(kPasswordMask) : value;
    };
    for (const Setting& setting : SettingsTable()) {
      out_ << setting.key << '='
           << shown(SettingValue(window_.controls(), setting), setting.password) << '\n';
    }
    out_ << kMadeAdministratorPasswordKey << '='
         << shown(window_.made_administrator_password(), true) << '\n';
    out_ << kGameFolderKey << '=' << GetPathOfZarn(store_) << '\n';
  }

  void Set(Arguments& args) {
    if (args.Rest().empty()) throw UsageError("nothing to set");
    for (std::string_view assignment : args.Rest()) Type(window_.controls(), assignment);
    window_.cmdExit_Click();
  }

  void Map(Arguments& args) {
    bool unofficial = args.TakeFlag("--unofficial");
    ui_.Choose(std::string(args.Rest(1)[0]), unofficial);
    ActThenExit([this] { window_.cmdBrowseMaps_Click(); });
  }

  void Mode(Arguments& args) {
    ui_.Choose(std::string(args.Rest(1)[0]));
    ActThenExit([this] { window_.cmdMode_Click(); });
  }

  void Path(Arguments& args) {
    ui_.Choose(std::string(args.Rest(1)[0]));
    ActThenExit([this] { window_.cmdSetPath_Click(); });
  }

  void Clear(Arguments& args) {
    if (args.TakeFlag("--yes")) ui_.AnswerYes();
    args.Rest(0);
    ActThenExit([this] { window_.lblClear_Click(); });
  }

  void Maps(Arguments& args) {
    args.Rest(0);
    ui_.ListOnly();
    window_.cmdBrowseMaps_Click();
  }

  void Modes(Arguments& args) {
    args.Rest(0);
    ui_.ListOnly();
    window_.cmdMode_Click();
  }

  void Launch(Arguments& args) {
    bool dry_run = args.TakeFlag("--dry-run");
    bool show_passwords = args.TakeFlag("--show-passwords");
    bool foreground = args.TakeFlag("--foreground");
    RestartPolicy policy;
    std::optional<std::string> restart = args.TakeOption("--restart");
    if (restart && *restart != "on-failure") throw UsageError("--restart takes on-failure");
    policy.on_failure = restart.has_value();
    std::optional<int> max_failures = args.TakeNumber("--max-failures", 1, 1000);
    std::optional<int> window = args.TakeNumber("--failure-window", 1, 7 * 24 * 3600);
    if ((max_failures || window) && !restart) {
      throw UsageError("--max-failures and --failure-window go with --restart on-failure");
    }
    if (restart && !foreground) throw UsageError("--restart goes with --foreground");
    policy.max_failures = max_failures.value_or(policy.max_failures);
    policy.window = std::chrono::seconds(window.value_or(static_cast<int>(policy.window.count())));
    for (std::string_view assignment : args.Rest()) Type(window_.controls(), assignment);

    if (dry_run) {
      std::optional<PreparedLaunch> launch = window_.PrepareLaunch();
      if (launch) out_ << PrintedCommandLine(*launch, show_passwords) << '\n';
    } else if (foreground) {
      LaunchInForeground(policy, show_passwords);
    } else {
      LaunchRecorded(show_passwords);
    }
  }

  void Status(Arguments& args) {
    args.Rest(0);
    RecordedServer recorded;
    if (!FindRunning(&recorded)) return;
    out_ << "running since " << UtcTimeText(recorded.record->started_at) << ", process "
         << recorded.record->process.pid << ":\n"
         << recorded.record->command_line << '\n';
  }

  void Stop(Arguments& args) {
    auto grace = std::chrono::seconds(args.TakeNumber("--grace", 0, 3600).value_or(10));
    args.Rest(0);
    RecordedServer recorded;
    if (!FindRunning(&recorded)) return;
    std::string which = "The server (process " + std::to_string(recorded.record->process.pid) + ")";
    platform::Status asked = recorded.process->AskToStop();
    if (asked.ok() && recorded.process->WaitForEnd(grace)) {
      out_ << "stopped: the server ended when asked to\n";
    } else {
      if (!asked.ok()) err_ << "warning: " << asked.message() << '\n';
      platform::Status killed = recorded.process->Kill();
      if (!killed.ok() || !recorded.process->WaitForEnd(std::chrono::seconds(10))) {
        Fail(which + " could not be stopped.\n" + killed.message());
        return;
      }
      out_ << "stopped forcibly: the server "
           << (asked.ok()
                   ? "had not ended " + std::to_string(grace.count()) + " s after it was asked to"
                   : std::string("could not be asked to end"))
           << '\n';
    }
    ForgetRecord();
  }

  int exit_code() const {
    if (exit_code_) return *exit_code_;
    return ui_.refused() ? kCliRefused : kCliOk;
  }

  // Whether the load already refused (settings that cannot be read).
  bool refused() const { return ui_.refused(); }

 private:
  void Fail(std::string text) { ui_.ShowMessage({std::move(text), Icon::kCritical}); }

  // A refused action leaves the settings as stored; otherwise the operator
  // leaves by the Exit button, which saves.
  template <typename Action>
  void ActThenExit(Action action) {
    action();
    if (!ui_.refused()) window_.cmdExit_Click();
  }

  // Notes a launch that did one of saving and starting.
  void Finish(const LaunchOutcome& outcome) {
    if (outcome.checked && outcome.started.has_value() != outcome.saved.ok()) {
      exit_code_ = outcome.started ? kCliStartedNotSaved : kCliSavedNotStarted;
    }
  }

  // Detached, its output in server.log, recorded for status and stop. A
  // second one would take the record from the first, which then could be
  // neither found nor stopped.
  void LaunchRecorded(bool show_passwords) {
    RecordedServer recorded;
    if (!Find(&recorded)) return;
    if (recorded.process != nullptr) {
      Fail("The server that hostdeck-cli started on " + UtcTimeText(recorded.record->started_at) +
           " (process " + std::to_string(recorded.record->process.pid) +
           ") is still running. Stop it with \"hostdeck-cli stop\" first.");
      return;
    }
    platform::Status status;
    std::string log = StateFile(kServerLogFile, &status);
    if (!status.ok()) {
      Fail(status.message());
      return;
    }
    platform::ProcessIdentity started;
    LaunchOutcome outcome = window_.cmdLaunch_Click([&](const PreparedLaunch& launch) {
      return StartServer(launch.game_folder, ServerUrl(launch.values), log, &started);
    });
    Finish(outcome);
    if (!outcome.started) return;
    out_ << PrintedCommandLine(*outcome.started, show_passwords) << '\n';
    auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    status = WriteServerRecord({.process = started,
                                .started_at = now.time_since_epoch().count(),
                                .command_line = PrintedCommandLine(*outcome.started, false)});
    if (!status.ok()) {
      err_ << "warning: The server runs, but \"status\" and \"stop\" cannot find it: "
           << status.message() << '\n';
    }
  }

  void LaunchInForeground(const RestartPolicy& policy, bool show_passwords) {
    std::unique_ptr<platform::StopRequests> requests = platform::StopRequests::Catch();
    ChildServer server(*requests);
    // Printed before the server prints anything into the same log.
    LaunchOutcome outcome = window_.cmdLaunch_Click([&](const PreparedLaunch& launch) {
      out_ << PrintedCommandLine(launch, show_passwords) << std::endl;
      return server.Start(launch);
    });
    Finish(outcome);
    if (!outcome.started) return;
    // The settings are saved; a run of months must not keep them locked.
    lock_.reset();
    SystemClock system_clock(*requests);
    exit_code_ = RunInForeground(server, policy, clock_ ? *clock_ : system_clock, err_);
  }

  bool Find(RecordedServer* recorded) {
    platform::Status status = FindRecordedServer(recorded);
    if (!status.ok()) Fail(status.message());
    return status.ok();
  }

  // The recorded server, when it runs; otherwise says why not.
  bool FindRunning(RecordedServer* recorded) {
    if (!Find(recorded)) return false;
    if (recorded->process == nullptr) {
      ReportNotRunning(*recorded);
      return false;
    }
    return true;
  }

  void ReportNotRunning(const RecordedServer& recorded) {
    exit_code_ = kCliNotRunning;
    out_ << "not running";
    if (recorded.record) {
      out_ << ": the server started on " << UtcTimeText(recorded.record->started_at) << " (process "
           << recorded.record->process.pid << ") has ended";
      ForgetRecord();
    }
    out_ << '\n';
  }

  void ForgetRecord() {
    platform::Status removed = RemoveServerRecord();
    if (!removed.ok()) err_ << "warning: " << removed.message() << '\n';
  }

  platform::SettingsStore& store_;
  std::ostream& out_;
  std::ostream& err_;
  RestartClock* clock_;
  std::unique_ptr<platform::SettingsStore::UpdateLock> lock_;
  CliUi ui_;
  MainWindow window_;
  // Set when it is not just done or refused.
  std::optional<int> exit_code_;
};

constexpr Command kCommands[] = {
    {"show", SettingsUse::kRead, "show [--show-passwords]",
     "Prints every setting as KEY=VALUE, one a line, then the administrator password made\n"
     "for this installation (GeneratedAdministratorPassword=) and PathOfZarn=<game folder>.",
     &Run::Show},
    {"set", SettingsUse::kChange, "set KEY=VALUE...",
     "Types each VALUE into the field named by its KEY, then saves as the Exit button does.\n"
     "Check boxes take 1 or 0. txtMap and txtMode are chosen with \"map\" and \"mode\".",
     &Run::Set},
    {"map", SettingsUse::kChange, "map NAME | map --unofficial FILE",
     "Chooses an official map by its display name, or an unofficial map file from the game's\n"
     "maps/list folder, as the map dialog's OK does; then saves.",
     &Run::Map},
    {"mode", SettingsUse::kChange, "mode NAME",
     "Chooses a game mode listed by \"modes\", then saves.", &Run::Mode},
    {"path", SettingsUse::kChange, "path FOLDER",
     "Sets the game folder, as the game folder dialog's OK does: it must hold system/zarn.exe\n"
     "and server/ucc.exe.",
     &Run::Path},
    {"clear", SettingsUse::kChange, "clear --yes",
     "Restores every setting to its default (\"Clear all\" answered Yes), then saves.",
     &Run::Clear},
    {"maps", SettingsUse::kRead, "maps", "Lists the maps the map dialog offers.", &Run::Maps},
    {"modes", SettingsUse::kRead, "modes", "Lists the game modes the mode dialog offers.",
     &Run::Modes},
    {"launch", SettingsUse::kChange,
     "launch [KEY=VALUE...] [--dry-run] [--show-passwords]\n"
     "                      [--foreground [--restart on-failure [--max-failures N]\n"
     "                                    [--failure-window SECONDS]]]",
     "Types the given values, runs every check (the last one: the server's UDP port can be\n"
     "bound here), saves, starts the dedicated server and prints its command line.\n"
     "--dry-run checks, the port too, and prints without saving or starting anything.\n"
     "The server runs on its own, its output appended to server.log in the state folder,\n"
     "where \"status\" and \"stop\" find it; one such server at a time.\n"
     "--foreground runs it as this program's child instead, for a supervisor (systemd, a\n"
     "container): its output goes to ours, SIGTERM, SIGINT and SIGHUP (on Windows Ctrl+C,\n"
     "Ctrl+Break and the console's close) go on to it, and hostdeck-cli exits with its exit\n"
     "status once it ends.\n"
     "--restart on-failure starts a server that failed (an exit status other than 0, or a\n"
     "signal not sent by the operator) again after 1 s, 2 s, 4 s ... at most 60 s, until it\n"
     "has failed --max-failures times (5) within --failure-window seconds (600); then it\n"
     "says so and exits with the last failure's status. A clean exit or a stop request ends\n"
     "the run.",
     &Run::Launch},
    {"status", SettingsUse::kNone, "status",
     "Says whether the server that \"hostdeck-cli launch\" started runs, since when, and its\n"
     "command line (passwords masked). A process that got its id later is not taken for it.",
     &Run::Status},
    {"stop", SettingsUse::kNone, "stop [--grace SECONDS]",
     "Asks the server that \"hostdeck-cli launch\" started to end (SIGTERM; on Windows Ctrl+C\n"
     "in its console), ends it forcibly when it has not ended within SECONDS (10), and says\n"
     "which happened.",
     &Run::Stop},
};

void PrintExitCodes(std::ostream& out) {
  out << "Exit status:\n";
  for (const ExitCode& exit : kExitCodes) out << "  " << exit.code << "  " << exit.meaning << '\n';
  out << kForegroundExit << '\n';
}

void PrintUsage(std::ostream& out) {
  out << "usage: hostdeck-cli COMMAND [ARGUMENTS]\n\n"
         "The dedicated server's settings, kept per user, and its start.\n\n";
  for (const Command& command : kCommands) out << "  hostdeck-cli " << command.synopsis << '\n';
  out << "\nKEY is the name of a field:";
  for (const Setting& setting : SettingsTable()) {
    if (!setting.locked) out << ' ' << setting.key;
  }
  out << ".\nPrinted passwords show as " << kPasswordMask
      << " unless --show-passwords is given.\n"
         "The state folder: ${XDG_STATE_HOME:-~/.local/state}/LaunchdeckByKestrin, on Windows\n"
         "%LOCALAPPDATA%\\LaunchdeckByKestrin.\n";
  PrintExitCodes(out);
  out << "Commands that change the settings wait for another one that is changing them.\n"
         "\"hostdeck-cli COMMAND --help\" describes one command.\n";
}

}  // namespace

int RunHostdeckCli(std::span<const std::string> args, platform::SettingsStore& store,
                   const std::string& own_folder, std::ostream& out, std::ostream& err,
                   std::chrono::milliseconds settings_wait, RestartClock* clock) {
  const Command* command = nullptr;
  if (!args.empty()) {
    auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                              [&](const Command& c) { return c.name == args[0]; });
    if (found != std::end(kCommands)) command = &*found;
  }
  bool help = std::find(args.begin(), args.end(), "--help") != args.end();
  if (help) {
    if (command == nullptr) {
      PrintUsage(out);
    } else {
      out << "usage: hostdeck-cli " << command->synopsis << "\n\n"
          << command->description << "\n\n";
      PrintExitCodes(out);
    }
    return kCliOk;
  }
  try {
    if (args.empty()) throw UsageError("no command given");
    if (command == nullptr) throw UsageError("unknown command \"" + args[0] + "\"");
    std::unique_ptr<platform::SettingsStore::UpdateLock> lock;
    if (command->settings == SettingsUse::kChange) {
      platform::Status status;
      lock = store.LockForUpdate(kApplication, settings_wait, &status);
      if (lock == nullptr) {
        err << "error: " << status.message() << '\n';
        return kCliRefused;
      }
    }
    // One read of the settings for the whole command.
    std::unique_ptr<platform::SettingsStore::SnapshotHold> snapshot;
    if (command->settings != SettingsUse::kNone) snapshot = store.HoldSnapshot(kApplication);
    Run run(store, own_folder, out, err, clock, std::move(lock),
            command->settings != SettingsUse::kNone);
    if (run.refused()) return kCliRefused;
    Arguments command_args(std::vector<std::string_view>(args.begin() + 1, args.end()));
    (run.*command->handler)(command_args);
    return run.exit_code();
  } catch (const UsageError& error) {
    err << "error: " << error.reason() << "\n\n";
    if (command == nullptr) {
      PrintUsage(err);
    } else {
      err << "usage: hostdeck-cli " << command->synopsis << '\n';
    }
    return kCliUsage;
  }
}

}  // namespace hostdeck
