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
//   query[=PORT]        from now on, beside the words that follow, answer
//                       GameSpy v1 status queries ("\status\...") on UDP PORT
//                       as the game's server does; without PORT on the port of
//                       the -port=N argument + 10, with 0 on a free one. The
//                       port is written to <own path>.query-port.
//   title=T map=M maptitle=T player=NAME,FRAGS,PING,TEAM
//                       what the answers hold, given before query; player= once
//                       a player; %XX stands for any byte (%20 a blank)
//   answers=HOW[,HOW]   how the next queries are answered: all (the default:
//                       the server's values, then one packet a player), none,
//                       every-other (the 2nd, 4th ... not), junk (no GameSpy
//                       text), flood (200 datagrams), huge (one of 60000 bytes),
//                       reversed (the last packet first), no-final
// Each start also adds a line to <own path>.starts.
#ifdef _WIN32
#include <winsock2.h>  // before any header that brings windows.h
#endif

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
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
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

// What the query answers hold.
struct Player {
  std::string name, frags, ping, team;
};
struct ServerStatus {
  std::string title = "ZARNServer", map = "DM_Amos", maptitle = "FBI";
  std::vector<Player> players;
};

// How queries are answered (answers=), a bit for each way.
enum : unsigned {
  kNone = 1,
  kEveryOther = 2,
  kJunk = 4,
  kFlood = 8,
  kHuge = 16,
  kReversed = 32,
  kNoFinal = 64
};
std::atomic<unsigned> answers{0};

unsigned AnswerWays(const std::string& list) {
  static const std::pair<const char*, unsigned> kWays[] = {
      {"all", 0},        {"none", kNone}, {"every-other", kEveryOther}, {"junk", kJunk},
      {"flood", kFlood}, {"huge", kHuge}, {"reversed", kReversed},      {"no-final", kNoFinal}};
  unsigned ways = 0;
  std::istringstream names(list);
  for (std::string name; std::getline(names, name, ',');) {
    for (const auto& [known, bit] : kWays) {
      if (name == known) ways |= bit;
    }
  }
  return ways;
}

// %XX stands for the byte XX.
std::string Decoded(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      bytes += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// The datagrams that answer query number `query`, in the order they are sent.
std::vector<std::string> Answer(const ServerStatus& status, const std::string& game_port,
                                unsigned query, unsigned ways) {
  std::string id = "\\queryid\\" + std::to_string(query) + ".";
  if (ways & kJunk) {
    static const char kJunkBytes[] = "\0\xffHTTP/1.0 400\r\n";
    return {std::string(kJunkBytes, sizeof(kJunkBytes) - 1)};
  }
  if (ways & kHuge) return {"\\hostname\\" + std::string(60000, 'x') + id + "1\\final\\"};
  std::vector<std::string> packets;
  if (ways & kFlood) {
    for (int i = 1; i <= 200; ++i) packets.push_back(id + std::to_string(i));
    return packets;
  }
  packets.push_back("\\hostname\\" + status.title + "\\hostport\\" + game_port + "\\maptitle\\" +
                    status.maptitle + "\\mapname\\" + status.map +
                    "\\gametype\\ZARNMPGameInfo\\numplayers\\" +
                    std::to_string(status.players.size()) +
                    "\\maxplayers\\16\\gamemode\\openplaying\\password\\False");
  for (size_t i = 0; i < status.players.size(); ++i) {
    const Player& player = status.players[i];
    std::string n = std::to_string(i);
    packets.push_back("\\player_" + n + "\\" + player.name + "\\frags_" + n + "\\" + player.frags +
                      "\\ping_" + n + "\\" + player.ping + "\\team_" + n + "\\" + player.team);
  }
  for (size_t i = 0; i < packets.size(); ++i) packets[i] += id + std::to_string(i + 1);
  if (!(ways & kNoFinal)) packets.back() += "\\final\\";
  if (ways & kReversed) std::reverse(packets.begin(), packets.end());
  return packets;
}

#ifdef _WIN32
using Socket = SOCKET;
using AddressLength = int;
#else
using Socket = int;
using AddressLength = socklen_t;
#endif

// Answers the queries that come to `socket` until the program ends.
void AnswerQueries(Socket socket, ServerStatus status, std::string game_port) {
  unsigned queries = 0;
  for (;;) {
    char question[1024];
    sockaddr_in from = {};
    AddressLength from_length = sizeof(from);
    int length = static_cast<int>(recvfrom(socket, question, sizeof(question), 0,
                                           reinterpret_cast<sockaddr*>(&from), &from_length));
    if (length < 0) {
      // Windows reports an earlier answer that found no one as an error here.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    if (std::string(question, static_cast<size_t>(length)).rfind("\\status\\", 0) != 0) continue;
    unsigned ways = answers.load();
    unsigned number = ++queries;
    if ((ways & kNone) || ((ways & kEveryOther) && number % 2 == 0)) continue;
    for (const std::string& packet : Answer(status, game_port, number, ways)) {
      sendto(socket, packet.data(), static_cast<int>(packet.size()), 0,
             reinterpret_cast<sockaddr*>(&from), from_length);
    }
  }
}

void StartAnsweringQueries(const std::string& self, int port, const ServerStatus& status,
                           const std::string& game_port) {
#ifdef _WIN32
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
#endif
  Socket socket_handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(static_cast<unsigned short>(port));
  AddressLength length = sizeof(address);
  if (bind(socket_handle, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      getsockname(socket_handle, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::fprintf(stderr, "cannot answer queries on UDP port %d\n", port);
    return;
  }
  WriteRecord(self + ".query-port", std::to_string(ntohs(address.sin_port)));
  std::thread(AnswerQueries, socket_handle, status, game_port).detach();
}

int CarryOut(const std::string& self, const std::string& line, const std::string& game_port) {
  ServerStatus status;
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
    } else if (name == "title") {
      status.title = Decoded(value);
    } else if (name == "map") {
      status.map = Decoded(value);
    } else if (name == "maptitle") {
      status.maptitle = Decoded(value);
    } else if (name == "player") {
      std::istringstream fields(value);
      Player player;
      for (std::string* field : {&player.name, &player.frags, &player.ping, &player.team}) {
        std::getline(fields, *field, ',');
        *field = Decoded(*field);
      }
      status.players.push_back(player);
    } else if (name == "answers") {
      answers.store(AnswerWays(value));
    } else if (name == "query") {
      int port = equals == std::string::npos ? std::atoi(game_port.c_str()) + 10
                                             : std::atoi(value.c_str());
      StartAnsweringQueries(self, port, status, game_port);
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
  std::string game_port = "7777";
  for (int i = 1; i < argc; ++i) {
    args += std::string(argv[i]) + "\n";
    if (std::string(argv[i]).rfind("-port=", 0) == 0) game_port = argv[i] + 6;
  }
  WriteRecord(self + ".args", args);
  return CarryOut(self, PlanLine(self), game_port);
}
