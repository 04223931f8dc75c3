/*
 * Finds, names and checks the launcher's instances: which exist, where their files live, and which
 * ports their running servers hold. AllInstances merges the instance names the settings store
 * knows with the non-empty folders under the state folder's instances folder. Every all-instance
 * command (listing, status, stopping, the port guard) walks that list in its order, default first.
 * HostFilesOf maps an instance to its state folder, and FindServer on those files tells whether
 * that instance's server runs. CopySettings works on two per-instance stores and locks the target
 * before any read, holding the lock across the emptiness check and the save.
 */
#include "launcher/core/instances.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "launcher/core/run_news.h"
#include "launcher/core/stored_settings.h"
#include "platform/state_folder.h"

namespace hostdeck {
namespace {

// Subfolder of the state folder that holds one folder per named instance; the default instance
// uses the state folder itself.
constexpr std::string_view kInstancesFolder = "instances";

// Name for reports and messages: the empty default instance shows as kDefaultInstanceName, and any
// other name shows as it is.
std::string Shown(std::string_view instance) {
  return instance.empty() ? std::string(kDefaultInstanceName) : std::string(instance);
}

// The instances that have something in their state folder.
std::vector<std::string> InstancesWithState() {
  // Returns an empty list when the state folder cannot be found. A missing or unreadable instances
  // folder sets error and leaves the iterator at its end, so that case also yields no names.
  std::vector<std::string> names;
  platform::Status status;
  std::string folder = platform::StateFolder(kApplication, &status);
  if (!status.ok()) return names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(folder) / kInstancesFolder, error)) {
    // A status of a name that has nothing leaves an empty folder; it names no instance.
    std::string name = entry.path().filename().string();
    // Entries whose names fail IsInstanceName are skipped before the emptiness test, so a folder
    // with blanks or a leading '-' never becomes an instance.
    if (IsInstanceName(name) && !std::filesystem::is_empty(entry.path(), error)) {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace

bool IsInstanceName(std::string_view name) {
  // Checked on bytes against ASCII ranges rather than std::isalnum, so the answer never depends on
  // the locale. Examples: "lan_2" passes, "-lan" and "lan 2" fail, and a 33-character name fails
  // on length.
  if (name.empty() || name.size() > kLongestInstanceName || name.front() == '-') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

WindowArguments ParseWindowArguments(const std::vector<std::string>& args) {
  WindowArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    // Only a lowercased copy is compared, so "/Instance" and "/INSTANCE" match too; the argument
    // that follows is taken as typed.
    std::string option = args[i];
    std::transform(option.begin(), option.end(), option.begin(), [](char c) {
      return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    // Other arguments are skipped untouched. A repeated option overwrites the earlier name, so
    // {"/instance","a","/instance","b"} yields "b".
    if (option != "/instance") continue;
    // When the option is the last argument there is no name after it: the result keeps the default
    // instance and carries InstanceNotGiven.
    if (i + 1 == args.size()) {
      parsed.error = InstanceNotGiven();
      break;
    }
    // The pre-increment consumes the name so the loop never reads it as an option. "/instance
    // /instance" therefore takes "/instance" as the name, which then fails the check below.
    parsed.instance = args[++i];
    // On a bad name the loop stops with `instance` still holding that name, so callers must look
    // at `error` before using it.
    if (!IsInstanceName(parsed.instance)) {
      parsed.error = BadInstanceName(parsed.instance);
      break;
    }
  }
  return parsed;
}

std::string InstanceCaption(std::string_view caption, std::string_view instance) {
  std::string shown(caption);
  // Example: caption "Hostdeck" with instance "lan" gives "Hostdeck - lan".
  if (!instance.empty()) shown += " - " + std::string(instance);
  return shown;
}

platform::Status HostFilesOf(std::string_view instance, HostFiles* files) {
  platform::Status status;
  files->folder = platform::StateFolder(kApplication, &status);
  // Returns here on a failed lookup, with the status carrying why. It also returns here for the
  // default instance, whose files live in the state folder itself; this call does not create that
  // folder.
  if (!status.ok() || instance.empty()) return status;
  std::filesystem::path folder = std::filesystem::path(files->folder) / kInstancesFolder / instance;
  std::error_code error;
  // create_directories succeeds when the folder already exists, so repeated calls for one instance
  // change nothing. When creation fails, files->folder keeps the base state folder.
  std::filesystem::create_directories(folder, error);
  if (error) {
    return platform::Status::Error("Cannot create " + folder.string() + ": " + error.message());
  }
  files->folder = folder.string();
  return platform::Status::Ok();
}

std::vector<std::string> AllInstances(const platform::SettingsStore& store) {
  // Both sources may name the same instance, and the store may return names that are not valid
  // instance names.
  std::vector<std::string> names = store.Instances(kApplication);
  std::vector<std::string> with_state = InstancesWithState();
  names.insert(names.end(), with_state.begin(), with_state.end());
  // Worked example: store {"b","a"} and state {"a","-x"} merge to {"b","a","a","-x"}. Dropping
  // invalid names leaves {"b","a","a"}; sort then unique (which needs sorted input) give
  // {"a","b"}, and the prepend yields {"","a","b"}. IsInstanceName rejects "", so an empty name
  // from the store is dropped here and the default appears exactly once.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& name) { return !IsInstanceName(name); }),
              names.end());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  names.insert(names.begin(), "");
  return names;
}

Outcome ListInstances(const platform::SettingsStore& store) {
  Outcome listed = Outcome::Done();
  // Lines are joined with "\n" with no trailing newline. Since AllInstances always starts with "",
  // the first line is always the default instance.
  for (const std::string& instance : AllInstances(store)) {
    listed.report += (listed.report.empty() ? "" : "\n") + Shown(instance);
  }
  return listed;
}

std::optional<PortInUseBy> FindPortInUse(const platform::SettingsStore& store,
                                         std::string_view instance, std::uint16_t game_port,
                                         std::uint16_t query_port) {
  // Instances are visited in AllInstances order. When several servers clash, the default instance
  // is reported before named ones, and named ones in alphabetical order.
  for (const std::string& other : AllInstances(store)) {
    HostFiles files;
    HostedServer found;
    // Skips the launching instance itself, plus every instance whose files or record cannot be
    // found or whose server is not running; none of these fails the search.
    if (other == instance || !HostFilesOf(other, &files).ok() || !FindServer(files, &found).ok() ||
        !found.runs()) {
      continue;
    }
    // Each other server's game port is tested before its query port. A stored 0 means no port and
    // never matches, even when the asked-for port is 0. Example: asking for 7777/7787 against a
    // server on 7787/7797 returns that instance with port 7787.
    for (std::uint16_t theirs : {found.record.game_port, found.record.query_port}) {
      if (theirs != 0 && (theirs == game_port || theirs == query_port)) {
        return PortInUseBy{.instance = other, .port = theirs};
      }
    }
  }
  return std::nullopt;
}

Actions::PortGuard OtherInstancesPortGuard(const platform::SettingsStore& store,
                                           std::string instance, std::uint16_t query_port) {
  // The store is captured by reference and must outlive the returned guard; the instance name is
  // moved in and query_port is copied.
  return [&store, instance = std::move(instance),
          query_port](std::uint16_t game_port) -> std::optional<Message> {
    // With no configured query port, the one implied by the game port is checked: game port 7777
    // checks 7777 and 7777 + kQueryPortOffset.
    std::uint16_t own_query_port =
        query_port != 0 ? query_port : static_cast<std::uint16_t>(game_port + kQueryPortOffset);
    if (std::optional<PortInUseBy> used =
            FindPortInUse(store, instance, game_port, own_query_port)) {
      // The refusal names the other instance through Shown, so a clash with the default instance
      // reads as kDefaultInstanceName.
      return PortOfInstance(Shown(used->instance), used->port);
    }
    return std::nullopt;
  };
}

Outcome StatusOfAll(const platform::SettingsStore& store) {
  // Stays kNotRunning unless some instance's server runs. Instances whose files or record cannot
  // be read still get a line but do not change the kind.
  Outcome outcome{.kind = Outcome::Kind::kNotRunning, .report = {}, .messages = {}};
  for (const std::string& instance : AllInstances(store)) {
    HostFiles files;
    HostedServer found;
    platform::Status status = HostFilesOf(instance, &files);
    if (status.ok()) status = FindServer(files, &found);
    std::string line;
    if (!status.ok()) {
      line = InstanceUnknown(status.message());
    } else if (found.runs()) {
      outcome.kind = Outcome::Kind::kDone;
      std::string answer;
      // A record with no query port gets no query at all. An unanswered query leaves the answer
      // empty, and the line is still written.
      if (found.record.query_port != 0) {
        QueryResult asked = QueryServer(std::string(kDefaultQueryHost), found.record.query_port);
        answer = asked.outcome == QueryOutcome::kAnswered ? AnswerSummary(asked.info) : "";
      }
      line = InstanceRunning(UtcTimeText(found.record.started_at), found.record.process.pid,
                             found.record.game_port, answer);
    } else {
      line = std::string(kNotRunningReport);
    }
    outcome.report += (outcome.report.empty() ? "" : "\n") + Shown(instance) + ": " + line;
  }
  return outcome;
}

Outcome StopAll(const platform::SettingsStore& store, std::chrono::seconds grace) {
  Outcome all{.kind = Outcome::Kind::kNotRunning, .report = {}, .messages = {}};
  bool failed = false;
  for (const std::string& instance : AllInstances(store)) {
    HostFiles files;
    HostedServer found;
    // Only instances with a running server are stopped and reported. The others, and those whose
    // files or record cannot be read, are skipped without a line.
    if (!HostFilesOf(instance, &files).ok() || !FindServer(files, &found).ok() || !found.runs()) {
      continue;
    }
    Outcome stopped = StopServer(files, grace);
    all.report += (all.report.empty() ? "" : "\n") + Shown(instance) + ": " + stopped.report;
    all.messages.insert(all.messages.end(), stopped.messages.begin(), stopped.messages.end());
    // Kind rules: kNotRunning when nothing was stopped, and kDone once any stop is done. If any
    // stop failed, the check after the loop sets kFailed over kDone.
    failed = failed || stopped.kind == Outcome::Kind::kFailed;
    if (stopped.done()) all.kind = Outcome::Kind::kDone;
  }
  if (failed) all.kind = Outcome::Kind::kFailed;
  // With nothing running, the report falls back to kNotRunningReport so the command never returns
  // an empty report.
  if (all.report.empty()) all.report = kNotRunningReport;
  return all;
}

Outcome CopySettings(std::string_view from, std::string_view to) {
  // Compared before any store is opened. Copying the default instance onto itself is refused the
  // same way, since "" equals "".
  if (from == to) return Outcome::Refused(InstanceCopiedOntoItself(Shown(to)));
  std::unique_ptr<platform::SettingsStore> source = platform::SettingsStore::ForCurrentUser(from);
  std::unique_ptr<platform::SettingsStore> target = platform::SettingsStore::ForCurrentUser(to);
  platform::Status status;
  // The target is locked before either store is read, waiting at most 10 seconds. The lock is held
  // across the emptiness check and the saves below; a lock that cannot be had fails with the
  // store's reason.
  auto lock = target->LockForUpdate(kApplication, std::chrono::seconds(10), &status);
  if (lock == nullptr) return Outcome::Failed({status.message(), Icon::kCritical});
  platform::SettingsSnapshot stored = source->ReadAll(kApplication);
  if (!stored.readable().ok())
    return Outcome::Failed(SettingsUnreadable(stored.readable().message()));
  std::vector<std::string> instances = source->Instances(kApplication);
  // The default instance counts as existing even with no stored settings; a named source must be
  // listed by its own store.
  bool exists =
      from.empty() || std::find(instances.begin(), instances.end(), from) != instances.end();
  if (!exists) return Outcome::Refused(InstanceUnknownName(Shown(from)));
  platform::SettingsSnapshot existing = target->ReadAll(kApplication);
  if (!existing.readable().ok()) {
    return Outcome::Failed(SettingsUnreadable(existing.readable().message()));
  }
  // Any existing setting in the target refuses the copy, so nothing is ever merged into or
  // overwritten in another instance.
  if (!existing.empty()) return Outcome::Refused(InstanceHasSettings(Shown(to)));
  // Its own administrator password is made at its first launch, not shared.
  status = SaveServerSettings(*target, LoadServerSettings(stored), "");
  std::string game_folder = stored.Read(kGameFolderReadSection, kGameFolderKey, "");
  // The game folder is saved only after the server settings saved, and only when the source stored
  // one.
  if (status.ok() && !game_folder.empty()) status = SaveGameFolder(*target, game_folder);
  if (!status.ok()) return Outcome::Failed(SettingsNotSaved(status.message()));
  return Outcome::Done(InstanceCopied(Shown(from), Shown(to)));
}

}  // namespace hostdeck
