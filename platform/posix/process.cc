/*
 * Prepares and spawns programs, running a Windows executable through wine when wine is on PATH.
 * Process state comes from /proc/<pid>/stat, and a running process gets an identity made of the
 * boot id and its start time, so a later process that reuses the pid compares unequal.
 * BeganNoEarlier orders two identities only when both come from the same boot.
 */
#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/posix/errno_status.h"
#include "platform/posix/spawn.h"

extern char** environ;

namespace platform {
namespace {

// True only when the first two bytes read are 'M' and 'Z'; a missing or one-byte file fails the
// read and gives false.
bool IsWindowsExecutable(const std::string& path) {
  char magic[2] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

// Tries each ':'-separated PATH entry in order, skipping empty ones; with "/usr/bin::/bin" it
// tries /usr/bin/wine and then /bin/wine. `start <= size` lets the last entry be tried, and start
// = size + 1 ends the loop.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = std::min(folders.find(':', start), folders.size());
    std::string candidate = folders.substr(start, end - start) + "/" + program;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Read once and kept for the life of the process; it is empty when the file cannot be read.
std::string BootId() {
  static const std::string boot_id = [] {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string line;
    std::getline(in, line);
    return line;
  }();
  return boot_id;
}

}  // namespace

// args[0] is the resolved program. With wine found, argv becomes "wine", the program, then its
// arguments, and the path to exec is wine's; without wine the program is spawned as it is.
PreparedProgram PrepareProgram(const std::string& executable, std::string_view arguments) {
  PreparedProgram prepared;
  prepared.program = ResolvePath(executable);
  prepared.args = {prepared.program};
  for (std::string& arg : SplitArguments(arguments)) prepared.args.push_back(std::move(arg));
  if (IsWindowsExecutable(prepared.program)) {
    std::string wine = FindOnPath("wine");
    if (!wine.empty()) {
      prepared.args.insert(prepared.args.begin(), "wine");
      prepared.program = wine;
    }
  }
  return prepared;
}

Status Spawn(const std::string& executable, std::string_view arguments, const SpawnOptions& options,
             pid_t* pid) {
  PreparedProgram prepared = PrepareProgram(executable, arguments);
  // The pointers point into prepared.args, so prepared must outlive posix_spawn.
  std::vector<char*> argv = prepared.Argv();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A negative descriptor leaves the child with ours in that place.
  if (options.input >= 0) posix_spawn_file_actions_adddup2(&actions, options.input, 0);
  if (options.output >= 0) posix_spawn_file_actions_adddup2(&actions, options.output, 1);
  if (options.error >= 0) posix_spawn_file_actions_adddup2(&actions, options.error, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Default signal handling and nothing blocked: the child must not inherit
  // what we ignore or catch. Its own session when it must outlive us.
  sigset_t signals;
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (options.own_session) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attributes, flags);
  int error =
      posix_spawn(pid, prepared.program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number and does not set errno.
  if (error != 0) return ErrnoStatus("Cannot start " + executable, error);
  return Status::Ok();
}

// Example: for "1234 (a b) S 1 1234 ..." the last ')' ends the name, skipping ") " leaves "S 1
// 1234 ...", so fields[0] is "S" and fields[2] is "1234". An empty line, a zombie or a dead
// process counts as ended.
Status ReadProcessState(pid_t pid, ProcessState* state) {
  *state = {};
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  std::ifstream in(path);
  std::string stat;
  if (!in) {
    // No such process, or gone while we looked.
    if (access(("/proc/" + std::to_string(pid)).c_str(), F_OK) != 0 && errno == ENOENT) {
      state->kind = ProcessState::Kind::kEnded;
      return Status::Ok();
    }
    return Status::Error("Cannot read " + path + ".");
  }
  std::getline(in, stat);
  // The name in parentheses may hold blanks and parentheses itself.
  size_t name_end = stat.rfind(')');
  std::vector<std::string_view> fields;
  if (name_end != std::string::npos) {
    // The min guards a ')' at the very end of the line.
    std::string_view rest = std::string_view(stat).substr(std::min(name_end + 2, stat.size()));
    while (!rest.empty()) {
      size_t end = std::min(rest.find(' '), rest.size());
      fields.push_back(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  // fields[0] is the state (field 3 of the line), fields[2] the process group,
  // fields[19] the start time.
  long long group = 0;
  if (fields.size() < 20 ||
      std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), group).ec !=
          std::errc()) {
    if (stat.empty()) {
      state->kind = ProcessState::Kind::kEnded;  // gone between the open and the read
      return Status::Ok();
    }
    return Status::Error("Cannot make out " + path + ".");
  }
  if (fields[0] == "Z" || fields[0] == "X") {
    state->kind = ProcessState::Kind::kEnded;
    return Status::Ok();
  }
  state->kind = ProcessState::Kind::kRuns;
  // The start field is the boot id, a '/', then the start time from the line.
  state->identity = {.pid = pid, .start = BootId() + "/" + std::string(fields[19])};
  state->group = static_cast<pid_t>(group);
  return Status::Ok();
}

Status IdentifyProcess(pid_t pid, ProcessIdentity* identity) {
  ProcessState state;
  Status status = ReadProcessState(pid, &state);
  if (!status.ok()) return status;
  if (state.kind != ProcessState::Kind::kRuns) {
    return Status::Error("Process " + std::to_string(pid) + " has ended.");
  }
  *identity = state.identity;
  return Status::Ok();
}

// False unless both identities hold a '/' and share the part before it; then the start times are
// compared as numbers, so ".../500" began no earlier than ".../400".
bool BeganNoEarlier(const ProcessIdentity& later, const ProcessIdentity& earlier) {
  size_t a = later.start.rfind('/'), b = earlier.start.rfind('/');
  if (a == std::string::npos || b == std::string::npos ||
      later.start.compare(0, a, earlier.start, 0, b) != 0) {
    return false;
  }
  unsigned long long later_ticks = 0, earlier_ticks = 0;
  std::string_view l = std::string_view(later.start).substr(a + 1);
  std::string_view e = std::string_view(earlier.start).substr(b + 1);
  return std::from_chars(l.data(), l.data() + l.size(), later_ticks).ec == std::errc() &&
         std::from_chars(e.data(), e.data() + e.size(), earlier_ticks).ec == std::errc() &&
         later_ticks >= earlier_ticks;
}

Status IdentifyOwnProcess(ProcessIdentity* identity) { return IdentifyProcess(getpid(), identity); }

// Default options: the child inherits our standard descriptors and stays in our session, and its
// pid is dropped.
Status StartProcess(const std::string& executable, std::string_view arguments) {
  pid_t pid;
  return Spawn(executable, arguments, {}, &pid);
}

}  // namespace platform
