/*
 * Implements the hostdeck-cli command line. RunHostdeckCli takes an optional instance, finds the
 * command in kCommands and answers --help. For commands that change settings it locks the settings
 * store; for those that use settings it holds one snapshot, builds a Run and loads the settings
 * before calling the command's handler through its member pointer. Handlers pull flags and options
 * out of an Arguments, type KEY=VALUE pairs into Actions and report through Tell, which prints an
 * Outcome and keeps the exit code of any that failed. Wrong usage is thrown as a UsageError and
 * caught once at the top, which prints the reason and a usage and returns kCliUsage.
 */
#include "launcher/cli/hostdeck_cli.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "launcher/core/actions.h"
#include "launcher/core/agones.h"
#include "launcher/core/foreground_run.h"
#include "launcher/core/instances.h"
#include "launcher/core/launch.h"
#include "launcher/core/server_host.h"
#include "launcher/core/server_query.h"
#include "launcher/core/service_notifier.h"
#include "launcher/core/stored_settings.h"
#include "platform/detached_process.h"
#include "platform/stop_requests.h"

namespace hostdeck {
namespace {

// Each exit code with its one meaning, for the help; the code uses the constants.
struct ExitCode {
  int code;
  std::string_view meaning;
};

// PrintExitCodes prints these in this order, one line each, with the meaning's own line breaks
// indented to follow the code.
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
    {kCliNoAnswer, "query only: nothing answered the query in time (the reason on stderr)"},
};

// Printed after the table, because a foreground launch ends with the server's status rather than
// with one of the codes above.
constexpr std::string_view kForegroundExit =
    "launch --foreground: once the server has started, hostdeck-cli exits with the\n"
    "server's exit status (128 + N when signal N ended it), whatever it is.";

// How long a plain launch waits for its server's owner to say whether the
// server started.
constexpr std::chrono::milliseconds kOwnerAnswerWait{30000};

// kRefused and kFailed share kCliRefused, and any kind not matched also falls through to it. Tell
// calls this only for outcomes that are not done. Supervise calls it on the start outcome
// directly, so a started server gives kCliOk there.
int ExitCodeOf(const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Kind::kDone:
      return kCliOk;
    case Outcome::Kind::kNotRunning:
      return kCliNotRunning;
    case Outcome::Kind::kSavedNotStarted:
      return kCliSavedNotStarted;
    case Outcome::Kind::kStartedNotSaved:
      return kCliStartedNotSaved;
    case Outcome::Kind::kNoAnswer:
      return kCliNoAnswer;
    case Outcome::Kind::kRefused:
    case Outcome::Kind::kFailed:
      break;
  }
  return kCliRefused;
}

// Reports a wrong command line; the usage follows the reason.
class UsageError {
 public:
  // Thrown by Arguments, by the handlers and by the checks in RunHostdeckCli. It is caught only in
  // RunHostdeckCli, which turns it into kCliUsage.
  explicit UsageError(std::string reason) : reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// A message on stderr, prefixed by its icon.
void PrintMessage(std::ostream& err, const Message& message) {
  // Each icon picks a prefix, and the text follows on the same line, so one message is always one
  // line on stderr.
  switch (message.icon) {
    case Icon::kInformation:
      err << "note: ";
      break;
    case Icon::kWarning:
      err << "warning: ";
      break;
    case Icon::kCritical:
      err << "error: ";
      break;
  }
  err << message.text << '\n';
}

// The arguments of a command, taken by its handler.
class Arguments {
 public:
  // The views point into the caller's argument strings, which RunHostdeckCli keeps alive for the
  // whole command.
  explicit Arguments(std::vector<std::string_view> args) : args_(std::move(args)) {}

  // Removes only the first match, so a repeated flag leaves its second copy behind, and Rest then
  // rejects it as an unknown option.
  bool TakeFlag(std::string_view flag) {
    auto found = std::find(args_.begin(), args_.end(), flag);
    if (found == args_.end()) return false;
    args_.erase(found);
    return true;
  }

  // "--option VALUE" or "--option=VALUE".
  std::optional<std::string> TakeOption(std::string_view option) {
    // The first match in order wins, in either form. "--port=27015" gives "27015", while
    // "--portx=1" is skipped because the text after the option name does not start with '='.
    // "--on-event=" gives an empty value, which TakeWatch rejects.
    for (auto arg = args_.begin(); arg != args_.end(); ++arg) {
      if (*arg == option) {
        // The spaced form takes the next argument whatever it is, even one starting with "--". It
        // erases both entries so neither reaches Rest.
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
    // from_chars accepts no leading '+' or blanks. Text after the digits fails the end check
    // ("5s"), and a value beyond int fails with an error. "--grace -1" parses as -1 and then fails
    // the lowest bound of 0.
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
    // Rejects every leftover starting with "--", "--" itself included, so each handler calls it
    // only after all its Take calls. Otherwise an option not yet taken would be reported as
    // unknown.
    for (std::string_view arg : args_) {
      if (arg.starts_with("--")) throw UsageError("unknown option " + std::string(arg));
    }
    return args_;
  }
  const std::vector<std::string_view>& Rest(size_t count) const {
    // The unknown-option check runs first, and only then the count. Callers such as Map can index
    // [0] because the count of 1 was checked.
    if (Rest().size() != count) throw UsageError("wrong number of arguments");
    return args_;
  }

 private:
  std::vector<std::string_view> args_;
};

// Declared ahead because Command's handler is a pointer to a member of Run.
class Run;

// Which settings a command needs: none, read, or read, changed and saved
// (those are held locked from the load to the save).
enum class SettingsUse { kNone, kRead, kChange };

// One row of kCommands: its name for lookup, what settings it needs, and the text the help prints.
struct Command {
  std::string_view name;
  SettingsUse settings;
  std::string_view synopsis;
  std::string_view description;
  // Called on the Run made for this one command, after the settings were loaded when settings is
  // not kNone.
  void (Run::*handler)(Arguments& args);
  // An unlisted command is left out of the general usage, but it is still found by name, and
  // "COMMAND --help" still describes it.
  bool listed = true;  // in the help
};

// Lives for one command. exit_code_ starts at kCliOk and is overwritten by each outcome that is
// not done, and by the server's status for foreground and supervised runs. lock_ is null unless
// the command changes settings.
class Run {
 public:
  // `store`: the settings of `instance` ("" for the default one).
  Run(const CliEnvironment& environment, std::string instance, platform::SettingsStore& store,
      std::ostream& out, std::ostream& err,
      std::unique_ptr<platform::SettingsStore::UpdateLock> lock)
      : environment_(environment),
        instance_(std::move(instance)),
        store_(store),
        out_(out),
        err_(err),
        lock_(std::move(lock)),
        actions_(store, environment.own_folder) {}

  // Its failure ends the command before the handler runs; see RunHostdeckCli.
  bool Load() { return Tell(actions_.Load()); }

  // The flag is taken before Rest(0), so it does not count as an argument.
  void Show(Arguments& args) {
    bool show_passwords = args.TakeFlag("--show-passwords");
    args.Rest(0);
    Tell(actions_.ShowSettings(show_passwords));
  }

  // Every assignment is typed before the one save. A field that refuses its value throws before
  // Save, so nothing of this run is saved.
  void Set(Arguments& args) {
    if (args.Rest().empty()) throw UsageError("nothing to set");
    for (std::string_view assignment : args.Rest()) Type(assignment);
    Tell(actions_.Save());
  }

  // Saves only when the choice was accepted. A refused choice leaves its exit code through Tell.
  void Map(Arguments& args) {
    bool unofficial = args.TakeFlag("--unofficial");
    std::string_view choice = args.Rest(1)[0];
    if (Tell(unofficial ? actions_.ChooseUnofficialMap(choice)
                        : actions_.ChooseOfficialMap(choice))) {
      Tell(actions_.Save());
    }
  }

  void Mode(Arguments& args) {
    if (Tell(actions_.ChooseMode(args.Rest(1)[0]))) Tell(actions_.Save());
  }

  // Saves only when the folder was accepted.
  void Path(Arguments& args) {
    std::string folder(args.Rest(1)[0]);
    if (Tell(actions_.SetGameFolder(&folder))) Tell(actions_.Save());
  }

  // Clear has no prompt on the command line, so without --yes it is refused with kCliRefused and
  // nothing changes.
  void Clear(Arguments& args) {
    bool yes = args.TakeFlag("--yes");
    args.Rest(0);
    // The question the window asks is answered on the command line.
    if (!yes) {
      Tell(Outcome::Refused(
          {std::string(kClearAllQuestion) + " Answer Yes with --yes.", Icon::kCritical}));
      return;
    }
    actions_.ClearAll();
    Tell(actions_.Save());
  }

  void Maps(Arguments& args) {
    args.Rest(0);
    Tell(actions_.ListMaps());
  }

  void Modes(Arguments& args) {
    args.Rest(0);
    Tell(actions_.ListModes());
  }

  // Order matters here. Flags and options are taken first, dependent options are checked against
  // the ones they need, and the watch options are taken before the port guard that uses
  // run.query_port. The leftovers are typed last, so an unknown option is caught there by Rest.
  void Launch(Arguments& args) {
    bool dry_run = args.TakeFlag("--dry-run");
    bool show_passwords = args.TakeFlag("--show-passwords");
    bool foreground = args.TakeFlag("--foreground");
    OwnedRun run;
    run.detached = !foreground;
    std::optional<std::string> restart = args.TakeOption("--restart");
    if (restart && *restart != "on-failure") throw UsageError("--restart takes on-failure");
    run.restart.on_failure = restart.has_value();
    std::optional<int> max_failures = args.TakeNumber("--max-failures", 1, 1000);
    // The upper bound, 7 * 24 * 3600 = 604800 seconds, is one week.
    std::optional<int> window = args.TakeNumber("--failure-window", 1, 7 * 24 * 3600);
    if ((max_failures || window) && !restart) {
      throw UsageError("--max-failures and --failure-window go with --restart on-failure");
    }
    run.restart.max_failures = max_failures.value_or(run.restart.max_failures);
    // The default window goes through int only to serve as value_or's fallback, so an unset option
    // keeps the default count.
    run.restart.window =
        std::chrono::seconds(window.value_or(static_cast<int>(run.restart.window.count())));
    run.grace = std::chrono::seconds(args.TakeNumber("--grace", 0, 3600).value_or(10));
    std::optional<int> log_size = args.TakeNumber("--log-size", 64, 1024 * 1024);
    std::optional<int> log_keep = args.TakeNumber("--log-keep", 0, 100);
    if ((log_size || log_keep) && foreground) {
      throw UsageError("--log-size and --log-keep go with a launch that is not --foreground");
    }
    // The option is in KiB and the field in bytes. The default 16 * 1024 KiB gives 16777216 bytes,
    // and the smallest, 64, gives 65536.
    run.log.size = static_cast<std::uint64_t>(log_size.value_or(16 * 1024)) * 1024;
    run.log.keep = log_keep.value_or(run.log.keep);
    TakeWatch(args, &run);
    run.instance = instance_;
    // Set before the assignments are typed and before any check or launch, with the query port
    // TakeWatch may have changed.
    actions_.set_port_guard(OtherInstancesPortGuard(store_, instance_, run.query_port));
    for (std::string_view assignment : args.Rest()) Type(assignment);

    // Runs only the checks and prints the command line when they pass. It needs no state files,
    // does not look for a running server and saves nothing.
    if (dry_run) {
      PreparedLaunch launch;
      if (Tell(actions_.CheckLaunch(&launch))) {
        out_ << ShownCommandLine(launch, show_passwords) << '\n';
      }
      return;
    }
    HostFiles files;
    // A failure to find the instance's files is reported as Failed, which gives kCliRefused.
    if (!Files(&files)) return;
    // One server of these settings at a time: a second one would take the
    // record, and with it "status" and "stop", from the first.
    if (!Tell(CheckNoServerRuns(files))) return;
    if (foreground) {
      LaunchInForeground(files, run, show_passwords);
    } else {
      LaunchDetached(run, show_passwords);
    }
  }

  // With --all, every instance is read from the store; without it, only this instance's record
  // files.
  void Status(Arguments& args) {
    bool all = args.TakeFlag("--all");
    args.Rest(0);
    if (all) {
      Tell(StatusOfAll(store_));
      return;
    }
    HostFiles files;
    if (Files(&files)) Tell(ServerStatus(files));
  }

  void Stop(Arguments& args) {
    auto grace = std::chrono::seconds(args.TakeNumber("--grace", 0, 3600).value_or(10));
    bool all = args.TakeFlag("--all");
    args.Rest(0);
    // Same split as Status: every instance, or only this one's server through its files.
    if (all) {
      Tell(StopAll(store_, grace));
      return;
    }
    HostFiles files;
    if (Files(&files)) Tell(StopServer(files, grace));
  }

  void Instances(Arguments& args) {
    args.Rest(0);
    Tell(ListInstances(store_));
  }

  // Uses Rest() rather than Rest(count) so that zero or one source is allowed. An empty source
  // names the default instance. This command takes no settings lock here.
  void CopyFrom(Arguments& args) {
    const std::vector<std::string_view>& from = args.Rest();
    if (from.size() > 1) throw UsageError("wrong number of arguments");
    if (instance_.empty()) throw UsageError("copy-from makes the instance named by --instance");
    std::string source = from.empty() ? std::string() : std::string(from[0]);
    if (!source.empty() && !IsInstanceName(source)) {
      throw UsageError(BadInstanceName(source).text);
    }
    Tell(CopySettings(source, instance_));
  }

  // The owner of a plain launch's server: told the run on its standard input
  // by the launch, which it answers on its standard output before it lets go
  // of both and watches the server.
  void Supervise(Arguments& args) {
    // Reads at most 64 KiB of standard input, waiting at most 10 s. A failed read or text that
    // does not parse as a run is treated as use by hand and reported as wrong usage.
    args.Rest(0);
    std::string text;
    platform::Status read = platform::ReadStandardInput(64 * 1024, std::chrono::seconds(10), &text);
    std::optional<OwnedRun> run = ParseOwnedRun(text);
    if (!read.ok() || !run) {
      throw UsageError(
          "supervise is started by \"hostdeck-cli launch\", which hands it a launch "
          "on its standard input");
    }
    HostFiles files;
    if (!Files(&files)) return;
    std::unique_ptr<platform::StopRequests> requests = platform::StopRequests::Catch();
    Outcome started;
    std::unique_ptr<ServerOwner> owner = ServerOwner::Start(files, *run, *requests, &started);
    // The answer goes back before the server is watched, because the launch waits for it for at
    // most kOwnerAnswerWait. The exit code then comes from the start, and is replaced by the
    // server's exit status when an owner exists.
    platform::AnswerAndDetach(FormatOwnerAnswer(started));
    exit_code_ = ExitCodeOf(started);
    if (owner != nullptr) exit_code_ = owner->Watch(environment_.clock, out_, err_).exit_status;
  }

  void Query(Arguments& args) {
    QueryRequest request;
    request.json = args.TakeFlag("--json");
    // The game port comes from the settings loaded for this kRead command. An explicit --port is
    // set on the request beside it.
    request.game_port = actions_.settings().txtPort;
    if (std::optional<int> port = args.TakeNumber("--port", 1, 65535)) {
      request.port = static_cast<std::uint16_t>(*port);
    }
    // At most one host is taken, after the options, and Rest also rejects any option left over.
    if (args.Rest().size() > 1) throw UsageError("wrong number of arguments");
    if (!args.Rest().empty()) request.host = args.Rest()[0];
    Tell(QueryForOperator(request));
  }

  int exit_code() const { return exit_code_; }

 private:
  // Types KEY=VALUE into the field named KEY; a field that does not take it is
  // wrong usage.
  void Type(std::string_view assignment) {
    // Splits at the first '=', so "txtServerName=a=b" types "a=b" into txtServerName, and "=x"
    // passes an empty key to TypeField. A refusal becomes a UsageError carrying the first message
    // of the outcome.
    size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) {
      throw UsageError("expected KEY=VALUE, got \"" + std::string(assignment) + "\"");
    }
    Outcome typed = actions_.TypeField(assignment.substr(0, equals), assignment.substr(equals + 1));
    if (!typed.done()) throw UsageError(typed.messages.front().text);
  }

  // Prints what an action came to and takes its exit code; true when done.
  bool Tell(const Outcome& outcome) {
    // The report goes to out_ and the messages to err_. The exit code changes only on failure, so
    // a later success in the same command does not clear an earlier failure.
    if (!outcome.report.empty()) out_ << outcome.report << '\n';
    for (const Message& message : outcome.messages) PrintMessage(err_, message);
    if (!outcome.done()) exit_code_ = ExitCodeOf(outcome);
    return outcome.done();
  }

  // What a launch tells before its server starts, printed as it comes.
  std::function<void(const Message&)> TellAtOnce() {
    // Prints messages the moment a launch produces them, without touching the exit code. The final
    // Outcome is still told afterwards.
    return [this](const Message& message) { PrintMessage(err_, message); };
  }

  // A non-ok status becomes a critical message and kCliRefused.
  bool Files(HostFiles* files) { return Tell(FailedUnless(HostFilesOf(instance_, files))); }

  static Outcome FailedUnless(const platform::Status& status) {
    return status.ok() ? Outcome::Done() : Outcome::Failed({status.message(), Icon::kCritical});
  }

  // The watch of a launch and whom its run tells: the options, and what the
  // service managers that run us put in our environment.
  static void TakeWatch(Arguments& args, OwnedRun* run) {
    // The timing options and --agones need --watch. --query-port and --on-event do not. The
    // systemd socket and watchdog come from the environment, and the watchdog only when a notify
    // socket is set and the process could identify itself. A bad Agones port variable is wrong
    // usage.
    run->watch.enabled = args.TakeFlag("--watch");
    std::optional<int> interval = args.TakeNumber("--query-interval", 1, 3600);
    std::optional<int> start_grace = args.TakeNumber("--start-grace", 1, 24 * 3600);
    std::optional<int> hang_after = args.TakeNumber("--hang-after", 1, 24 * 3600);
    bool agones = args.TakeFlag("--agones");
    if ((interval || start_grace || hang_after || agones) && !run->watch.enabled) {
      throw UsageError(
          "--query-interval, --start-grace, --hang-after and --agones go with --watch");
    }
    if (interval) run->watch.interval = std::chrono::seconds(*interval);
    if (start_grace) run->watch.start_grace = std::chrono::seconds(*start_grace);
    if (hang_after) run->watch.hang_after = std::chrono::seconds(*hang_after);
    if (std::optional<int> port = args.TakeNumber("--query-port", 1, 65535)) {
      run->query_port = static_cast<std::uint16_t>(*port);
    }
    if (std::optional<std::string> command = args.TakeOption("--on-event")) {
      if (command->empty()) throw UsageError("--on-event needs a command");
      run->on_event = *command;
    }
    if (const char* socket = std::getenv("NOTIFY_SOCKET")) run->notify_socket = socket;
    platform::ProcessIdentity self;
    if (!run->notify_socket.empty() && platform::IdentifyOwnProcess(&self).ok()) {
      run->watchdog =
          WatchdogFor(std::getenv("WATCHDOG_USEC"), std::getenv("WATCHDOG_PID"), self.pid);
    }
    if (agones) {
      platform::Status found =
          AgonesPortFromEnvironment(std::getenv(kAgonesPortVariable.data()), &run->agones_port);
      if (!found.ok()) throw UsageError(found.message());
    }
  }

  // Started with an owner of its own that outlives us: its output goes to the
  // logs in the state folder, where "status" and "stop" find it.
  void LaunchDetached(const OwnedRun& options, bool show_passwords) {
    // The owner program is started with OwnerArguments, so its own run of hostdeck-cli reaches
    // Supervise for the same instance. The command line is printed only when the outcome says the
    // server started.
    LaunchOutcome launched =
        actions_.Launch(StartWithDetachedOwner(environment_.owner_program, OwnerArguments(),
                                               options, kOwnerAnswerWait),
                        TellAtOnce());
    Tell(launched);
    if (launched.started) out_ << ShownCommandLine(*launched.started, show_passwords) << '\n';
  }

  // Owned by this run, which waits for it: its output goes to ours.
  void LaunchInForeground(const HostFiles& files, const OwnedRun& options, bool show_passwords) {
    // owner is filled in only through start_here, so it stays null when the checks stop the launch
    // or the start fails. In that case nothing is watched and the exit code stays the one Tell
    // set.
    std::unique_ptr<platform::StopRequests> requests = platform::StopRequests::Catch();
    std::unique_ptr<ServerOwner> owner;
    ServerStart start_here = StartWithOwnerHere(files, options, *requests, &owner);
    LaunchOutcome launched = actions_.Launch(
        [&](const PreparedLaunch& launch) {
          // Printed before the server prints anything into the same log.
          out_ << ShownCommandLine(launch, show_passwords) << std::endl;
          return start_here(launch);
        },
        TellAtOnce());
    Tell(launched);
    if (owner == nullptr) return;
    // The settings are saved; a run of months must not keep them locked.
    lock_.reset();
    exit_code_ = owner->Watch(environment_.clock, out_, err_).exit_status;
  }

  // How a plain launch's owner is started: for this instance.
  std::string OwnerArguments() const {
    // For an instance "eu" this gives "--instance eu supervise", which RunHostdeckCli reads before
    // the command name.
    return instance_.empty() ? "supervise" : "--instance " + instance_ + " supervise";
  }

  const CliEnvironment& environment_;
  const std::string instance_;
  platform::SettingsStore& store_;
  std::ostream& out_;
  std::ostream& err_;
  // Held from construction until the Run is destroyed, or until a foreground launch releases it.
  std::unique_ptr<platform::SettingsStore::UpdateLock> lock_;
  Actions actions_;
  int exit_code_ = kCliOk;
};

// Looked up by exact name. The order here is the order of the general usage.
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
     "launch [KEY=VALUE...] [--dry-run] [--show-passwords] [--grace SECONDS]\n"
     "                      [--restart on-failure [--max-failures N] [--failure-window SECONDS]]\n"
     "                      [--foreground | --log-size KIB --log-keep N]\n"
     "                      [--watch [--query-interval SECONDS] [--start-grace SECONDS]\n"
     "                               [--hang-after SECONDS] [--agones]]\n"
     "                      [--query-port N] [--on-event COMMAND]",
     "Types the given values, runs every check (the last one: the server's UDP port can be\n"
     "bound here), saves, starts the dedicated server and prints its command line.\n"
     "--dry-run checks, the port too, and prints without saving or starting anything.\n"
     "One server of these settings at a time: a launch is refused while one runs.\n"
     "The server runs in a process group of its own (on Windows a job object) with whatever\n"
     "it starts, owned by a hostdeck-cli that waits for it and records it in the state\n"
     "folder, where \"status\" and \"stop\" find it. Without --foreground that owner runs on\n"
     "its own and writes the server's output to server.log there: each launch begins a new\n"
     "log, and a log of --log-size KiB (16384) goes on in a new one; --log-keep (5) older\n"
     "logs are kept as server.log.1 (the newest) and on.\n"
     "--foreground makes this run the owner, for a supervisor (systemd, a container): the\n"
     "server's output goes to ours, and hostdeck-cli exits with its exit status once it ends.\n"
     "A stop request (SIGTERM, SIGINT, SIGHUP; on Windows Ctrl+C, Ctrl+Break, the console's\n"
     "close; \"hostdeck-cli stop\") goes to the server's whole group, which gets --grace\n"
     "seconds (10) to end before what is left of it is killed.\n"
     "--restart on-failure starts a server that failed (an exit status other than 0, or a\n"
     "signal not sent by the operator) again after 1 s, 2 s, 4 s ... at most 60 s, until it\n"
     "has failed --max-failures times (5) within --failure-window seconds (600); then it\n"
     "says so and ends with the last failure's status. A clean exit or a stop request ends\n"
     "the run.\n"
     "--watch asks the server for its status (as \"query\" does, at --query-port, by default\n"
     "the game port + 10) every --query-interval seconds (5). At its first answer the run\n"
     "prints a line beginning \"ready:\" (on our output; without --foreground in the log). A\n"
     "server that gives no answer within --start-grace seconds of its start (120), or none for\n"
     "--hang-after seconds (60) once it answered, is hung: it is stopped as \"stop\" stops it\n"
     "and counts as a failure. Under systemd ($NOTIFY_SOCKET) the run says READY=1 at the\n"
     "first answer, its players and map as STATUS=, WATCHDOG=1 at each answer where the unit\n"
     "keeps a watchdog, and STOPPING=1 at its end. --agones tells the Agones SDK sidecar\n"
     "($AGONES_SDK_HTTP_PORT, 9358): ready, health while it answers, the player count,\n"
     "shutdown at the end.\n"
     "--on-event runs COMMAND by the shell (sh -c; cmd /c on Windows) at each event of the\n"
     "run: started, ready, failed, hung, restarting, gave-up, stopped, exited; with\n"
     "HOSTDECK_EVENT, HOSTDECK_INSTANCE, HOSTDECK_DETAIL, HOSTDECK_PID and HOSTDECK_EXIT_STATUS\n"
     "in its environment, one after another, beside the run, each at most 30 s.",
     &Run::Launch},
    {"status", SettingsUse::kNone, "status [--all]",
     "Says whether the server that \"hostdeck-cli launch\" started runs, since when, and its\n"
     "command line (passwords masked). A process that got its id later is not taken for it.\n"
     "--all: a line for each instance (whether its server runs, since when, its port, and\n"
     "its players and map where it answers a query); 0 when any runs.",
     &Run::Status},
    {"stop", SettingsUse::kNone, "stop [--grace SECONDS] [--all]",
     "Asks the server that \"hostdeck-cli launch\" started to end, with everything in its\n"
     "group (SIGTERM; on Windows Ctrl+C in its console), kills what is left of the group when\n"
     "it has not ended within SECONDS (10), and says which happened. --all: the server of\n"
     "every instance.",
     &Run::Stop},
    {"query", SettingsUse::kRead, "query [--json] [--port N] [HOST]",
     "Asks the server at HOST (127.0.0.1) for its status, as server browsers do (GameSpy v1,\n"
     "UDP, at the game port + 10 unless --port says otherwise), and prints its title, map,\n"
     "game type, players N/MAX and players. --json prints the answer as one JSON object: the\n"
     "server's keys (hostname, mapname, maptitle, gametype, numplayers, maxplayers, password\n"
     "...) with their values as strings, and \"players\", a list of objects (name, frags,\n"
     "ping, team ...). Waits at most 2 s.",
     &Run::Query},
    {"instances", SettingsUse::kNone, "instances",
     "Lists the instances: (default), then each named one that has settings or a server's\n"
     "record. \"hostdeck-cli --instance NAME COMMAND\" (or HOSTDECK_INSTANCE=NAME) acts on the\n"
     "instance NAME: settings, lock, server record, owner and logs of its own.",
     &Run::Instances},
    {"copy-from", SettingsUse::kNone, "--instance NEW copy-from [OLD]",
     "Makes the instance NEW from the stored settings of OLD (the default instance without\n"
     "it): its game folder, map, mode and the rest, and its passwords where they are saved.\n"
     "Refused when NEW has settings already. NEW makes an administrator password of its own.",
     &Run::CopyFrom},
    {"supervise", SettingsUse::kNone, "supervise",
     "Owns the server of a plain launch: started by \"hostdeck-cli launch\", which hands it\n"
     "the launch on its standard input; not for use by hand.",
     &Run::Supervise, false},
};

void PrintExitCodes(std::ostream& out) {
  out << "Exit status:\n";
  for (const ExitCode& exit : kExitCodes) out << "  " << exit.code << "  " << exit.meaning << '\n';
  out << kForegroundExit << '\n';
}

// The keys come from SettingsTable, with locked settings left out, and only listed commands are
// shown.
void PrintUsage(std::ostream& out) {
  out << "usage: hostdeck-cli [--instance NAME] COMMAND [ARGUMENTS]\n\n"
         "The dedicated server's settings, kept per user, and its start.\n\n";
  for (const Command& command : kCommands) {
    if (command.listed) out << "  hostdeck-cli " << command.synopsis << '\n';
  }
  out << "\nKEY is the name of a field:";
  for (const Setting& setting : SettingsTable()) {
    if (!setting.locked) out << ' ' << setting.key;
  }
  out << ".\nPrinted passwords show as " << kPasswordMask
      << " unless --show-passwords is given.\n"
         "The state folder: ${XDG_STATE_HOME:-~/.local/state}/LaunchdeckByKestrin, on Windows\n"
         "%LOCALAPPDATA%\\LaunchdeckByKestrin.\n"
         "--instance NAME (or HOSTDECK_INSTANCE=NAME) acts on the instance NAME: 1 to 32 letters,\n"
         "digits, - and _, not beginning with -, with settings, a server and logs of its own\n"
         "(in instances/NAME of the state folder). Without it, the default instance.\n";
  PrintExitCodes(out);
  out << "Commands that change the settings wait for another one that is changing them.\n"
         "\"hostdeck-cli COMMAND --help\" describes one command.\n";
}

}  // namespace

// --instance is read only as the first argument. "--instance=" is 11 characters, so substr(11) is
// the name. HOSTDECK_INSTANCE is used only when no flag is given, and an empty value counts as
// unset.
int RunHostdeckCli(std::span<const std::string> all_args, const CliEnvironment& environment,
                   std::ostream& out, std::ostream& err) {
  // "--instance NAME" (or HOSTDECK_INSTANCE) comes before the command.
  std::span<const std::string> args = all_args;
  std::optional<std::string> instance;
  if (!args.empty() && args[0].starts_with("--instance=")) {
    instance = args[0].substr(11);
    args = args.subspan(1);
  } else if (!args.empty() && args[0] == "--instance") {
    if (args.size() < 2) {
      // Handled before the try, so it prints the general usage directly and returns kCliUsage.
      err << "error: --instance needs a name\n\n";
      PrintUsage(err);
      return kCliUsage;
    }
    instance = args[1];
    args = args.subspan(2);
  } else if (const char* named = std::getenv("HOSTDECK_INSTANCE"); named && *named) {
    instance = named;
  }
  // The command is found before --help is looked for, so "launch --help" describes launch, while
  // an unknown or missing command gets the general usage.
  const Command* command = nullptr;
  if (!args.empty()) {
    auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                              [&](const Command& c) { return c.name == args[0]; });
    if (found != std::end(kCommands)) command = &*found;
  }
  // --help anywhere in the rest, as an exact argument, wins over every check below: even with a
  // bad instance name it prints help and returns kCliOk.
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
    // Nothing is made for a name that cannot be one.
    if (instance && !IsInstanceName(*instance)) throw UsageError(BadInstanceName(*instance).text);
    if (args.empty()) throw UsageError("no command given");
    if (command == nullptr) throw UsageError("unknown command \"" + args[0] + "\"");
    std::unique_ptr<platform::SettingsStore> instance_store;
    // A named instance gets a store of its own; the default instance uses the environment's store.
    if (instance) instance_store = platform::SettingsStore::ForCurrentUser(*instance);
    platform::SettingsStore& store = instance ? *instance_store : environment.store;
    std::unique_ptr<platform::SettingsStore::UpdateLock> lock;
    // The lock is taken before the snapshot and the load, so everything from the load to the save
    // happens under it. When it cannot be had within settings_wait, the command is refused without
    // running.
    if (command->settings == SettingsUse::kChange) {
      platform::Status status;
      lock = store.LockForUpdate(kApplication, environment.settings_wait, &status);
      if (lock == nullptr) {
        err << "error: " << status.message() << '\n';
        return kCliRefused;
      }
    }
    // One read of the settings for the whole command.
    std::unique_ptr<platform::SettingsStore::SnapshotHold> snapshot;
    // Kept until the try block ends, so the whole command reads from one snapshot.
    if (command->settings != SettingsUse::kNone) snapshot = store.HoldSnapshot(kApplication);
    Run run(environment, instance.value_or(""), store, out, err, std::move(lock));
    if (command->settings != SettingsUse::kNone && !run.Load()) return run.exit_code();
    // Skips the command name. The views point into all_args, which outlives command_args.
    Arguments command_args(std::vector<std::string_view>(args.begin() + 1, args.end()));
    (run.*command->handler)(command_args);
    return run.exit_code();
  } catch (const UsageError& error) {
    err << "error: " << error.reason() << "\n\n";
    // An unknown or missing command gets the general usage; a known one gets only its synopsis.
    if (command == nullptr) {
      PrintUsage(err);
    } else {
      err << "usage: hostdeck-cli " << command->synopsis << '\n';
    }
    return kCliUsage;
  }
}

}  // namespace hostdeck
