// A stand-in for the programs that the tools start (the dedicated server, the
// game, the map manager): it records how it was started beside itself and,
// unless told otherwise, ends.
//
// It is told otherwise by <own path>.plan, one line for each start (the last
// line for every later one), whose words it carries out in order:
//   out=TEXT, err=TEXT  print TEXT and a line end on standard output / error
//   sleep=MS            sleep
//   exit=N              end with exit status N
//   crash               end by SIGSEGV; on Windows with an access violation's code
//   catch               from now on note a stop request (SIGTERM, SIGINT,
//                       SIGHUP; Ctrl+C, Ctrl+Break, the console's close)
//                       instead of ending on it
//   ignore              from now on ignore stop requests
//   ready               write <own path>.ready, once the words before are done
//   wait                wait for a caught stop request, then print
//                       "stop request N" (N the signal or event number)
//   child               start a copy of this program that stays in this one's
//                       process group (job object) until it is killed, and
//                       write its process id to <own path>.child
//   flood=N             print N numbered lines of 100 bytes each
// Each start also adds a line to <own path>.starts.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <spawn.h>
#include <unistd.h>

extern char** environ;
#endif

namespace {

std::atomic<int> stop_request{0};

// What a copy started by "child" is started with.
constexpr std::string_view kChildArgument = "--stand-in-child";

// Written under a temporary name and renamed, so a reader never sees half a record.
void WriteRecord(const std::string& path, const std::string& content) {
  std::string temp = path + ".part";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
  std::rename(temp.c_str(), path.c_str());
}

std::string OwnPath() {
  char path[4096];
#ifdef _WIN32
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
#else
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
  if (length < 0) length = 0;
#endif
  return std::string(path, static_cast<size_t>(length));
}

// This start's line of the plan, counting the starts so far; empty without a plan.
std::string PlanLine(const std::string& self) {
  std::ifstream plan(self + ".plan");
  std::vector<std::string> lines;
  for (std::string line; std::getline(plan, line);) lines.push_back(line);
  std::ifstream starts_in(self + ".starts");
  size_t starts = 0;
  for (std::string line; std::getline(starts_in, line);) ++starts;
  std::ofstream(self + ".starts", std::ios::app | std::ios::binary) << "started\n";
  if (lines.empty()) return {};
  return lines[std::min(starts, lines.size() - 1)];
}

#ifdef _WIN32
BOOL WINAPI OnStopEvent(DWORD event) {
  stop_request.store(static_cast<int>(event) + 1);
  return TRUE;
}
BOOL WINAPI IgnoreStopEvent(DWORD) { return TRUE; }
void Catch() { SetConsoleCtrlHandler(OnStopEvent, TRUE); }
void Ignore() { SetConsoleCtrlHandler(IgnoreStopEvent, TRUE); }
// Ends as an access violation ends a program, without the crash dialog or
// debugger that Wine would start for a real one.
[[noreturn]] void Crash() {
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(EXCEPTION_ACCESS_VIOLATION));
  std::abort();
}
int OwnId() { return static_cast<int>(GetCurrentProcessId()); }
void StartChild(const std::string& self) {
  std::string command_line = "\"" + self + "\" " + std::string(kChildArgument);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (CreateProcessA(self.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}
#else
void OnStopSignal(int signal_number) { stop_request.store(signal_number); }
void Catch() {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal_number, OnStopSignal);
}
void Ignore() {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal_number, SIG_IGN);
}
[[noreturn]] void Crash() {
  std::signal(SIGSEGV, SIG_DFL);  // a sanitizer's handler would report and exit instead
  std::raise(SIGSEGV);
  std::abort();
}
int OwnId() { return static_cast<int>(getpid()); }
void StartChild(const std::string& self) {
  std::string argument(kChildArgument);
  char* argv[] = {const_cast<char*>(self.c_str()), argument.data(), nullptr};
  pid_t pid;
  posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ);
}
#endif

int CarryOut(const std::string& self, const std::string& line) {
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    size_t equals = word.find('=');
    std::string name = word.substr(0, equals);
    std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
    if (name == "out") {
      std::printf("%s\n", value.c_str());
      std::fflush(stdout);
    } else if (name == "err") {
      std::fprintf(stderr, "%s\n", value.c_str());
      std::fflush(stderr);
    } else if (name == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(value.c_str())));
    } else if (name == "exit") {
      return std::atoi(value.c_str());
    } else if (name == "crash") {
      Crash();
    } else if (name == "catch") {
      Catch();
    } else if (name == "ignore") {
      Ignore();
    } else if (name == "ready") {
      WriteRecord(self + ".ready", std::to_string(OwnId()));
    } else if (name == "child") {
      StartChild(self);
    } else if (name == "flood") {
      std::string printed(99, '.');
      printed += '\n';
      for (int i = 0, lines = std::atoi(value.c_str()); i < lines; ++i) {
        std::string number = std::to_string(i);
        std::copy(number.begin(), number.end(), printed.begin());
        std::fwrite(printed.data(), 1, printed.size(), stdout);
      }
      std::fflush(stdout);
    } else if (name == "wait") {
      while (stop_request.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::printf("stop request %d\n", stop_request.load());
      std::fflush(stdout);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string self = OwnPath();
  if (argc == 2 && argv[1] == kChildArgument) {
    WriteRecord(self + ".child", std::to_string(OwnId()));
    std::this_thread::sleep_for(std::chrono::minutes(2));  // a test kills it long before
    return 0;
  }
#ifdef _WIN32
  WriteRecord(self + ".cmdline", GetCommandLineA());
  // 1 when it has a console of its own, 0 without one, more when it shares one.
  DWORD attached[8];
  WriteRecord(self + ".console", std::to_string(GetConsoleProcessList(attached, 8)));
#endif
  std::string args;
  for (int i = 1; i < argc; ++i) args += std::string(argv[i]) + "\n";
  WriteRecord(self + ".args", args);
  return CarryOut(self, PlanLine(self));
}
