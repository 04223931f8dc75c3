#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/command_line.h"
#include "platform/files.h"
#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"
#include "platform/posix/spawn.h"

extern char** environ;

namespace platform {
namespace {

bool IsWindowsExecutable(const std::string& path) {
  char magic[2] = {};
  std::ifstream in(path, std::ios::binary);
  return in.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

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

std::string ReadLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

Status Spawn(const std::string& executable, std::string_view arguments, const SpawnOptions& options,
             pid_t* pid) {
  std::string program = ResolvePath(executable);
  std::vector<std::string> args = {program};
  for (std::string& arg : SplitArguments(arguments)) args.push_back(std::move(arg));
  if (IsWindowsExecutable(program)) {
    std::string wine = FindOnPath("wine");
    if (!wine.empty()) {
      args.insert(args.begin(), "wine");
      program = wine;
    }
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  FileDescriptor output;
  if (!options.output_file.empty()) {
    output.Reset(
        open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (!output) return ErrnoStatus("Cannot open " + options.output_file, errno);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.Get(), 1);
    posix_spawn_file_actions_adddup2(&actions, output.Get(), 2);
  }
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
  int error = posix_spawn(pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return ErrnoStatus("Cannot start " + executable, error);
  return Status::Ok();
}

Status IdentifyProcess(pid_t pid, ProcessIdentity* identity) {
  std::string stat = ReadLine("/proc/" + std::to_string(pid) + "/stat");
  // The name in parentheses may hold blanks and parentheses itself.
  size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) {
    return Status::Error("No process " + std::to_string(pid) + " runs.");
  }
  std::vector<std::string> fields;
  size_t start = name_end + 2;
  while (start < stat.size()) {
    size_t end = std::min(stat.find(' ', start), stat.size());
    fields.push_back(stat.substr(start, end - start));
    start = end + 1;
  }
  // fields[0] is the state (field 3 of the line), fields[19] the start time.
  if (fields.size() < 20)
    return Status::Error("Cannot read /proc/" + std::to_string(pid) + "/stat");
  if (fields[0] == "Z" || fields[0] == "X") {
    return Status::Error("Process " + std::to_string(pid) + " has ended.");
  }
  identity->pid = pid;
  identity->start = ReadLine("/proc/sys/kernel/random/boot_id") + "/" + fields[19];
  return Status::Ok();
}

Status StartProcess(const std::string& executable, std::string_view arguments) {
  pid_t pid;
  return Spawn(executable, arguments, {}, &pid);
}

Status StartProcess(const std::string& executable, std::string_view arguments,
                    const std::string& output_file, ProcessIdentity* started) {
  pid_t pid;
  Status status =
      Spawn(executable, arguments, {.own_session = true, .output_file = output_file}, &pid);
  if (!status.ok()) return status;
  // A program that has already ended gets no start, so it is never found running.
  if (!IdentifyProcess(pid, started).ok()) {
    started->pid = pid;
    started->start.clear();
  }
  return Status::Ok();
}

}  // namespace platform
