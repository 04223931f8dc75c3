// The query of a running game server, GameSpy v1 as the engine speaks it: the
// question "\status\" to the server's query port (by default the game port +
// 10), and the answer, "\key\value" text over one or more datagrams that each
// carry "\queryid\Q.P" (P numbers the packets from 1), the last one also
// "\final\". A query is bounded in time and in size whatever the other side
// sends, and cheap enough to be repeated every few seconds: one socket of its
// own, one buffer, a few strings. What the operator sees of an answer, as text
// or JSON, is decided here for every front end.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launcher/core/outcome.h"

namespace hostdeck {

inline constexpr int kQueryPortOffset = 10;
inline constexpr std::string_view kDefaultQueryHost = "127.0.0.1";

struct QueryLimits {
  std::chrono::milliseconds timeout{2000};  // the whole query, from the question on
  // Once packets came, the pause after which the answer counts as ended, \final\ or not.
  std::chrono::milliseconds silence{300};
  std::size_t max_datagram = 8192;  // bytes of one datagram
  std::size_t max_answer = 65536;   // bytes of all datagrams together
  std::size_t max_datagrams = 100;  // datagrams, repeated and stray ones included
};

// Keys and values as the server sent them, bytes unchanged, in the order they
// came; a key sent twice keeps its first place and its last value.
using QueryValues = std::vector<std::pair<std::string, std::string>>;

// The value of `key`; null when there is none.
const std::string* FindValue(const QueryValues& values, std::string_view key);

struct ServerInfo {
  // The server's keys (hostname, mapname, numplayers ...), without queryid,
  // final and the players' keys.
  QueryValues values;
  // One per player_N key, by N: "name" (player_N's value) first, then the
  // player's other keys without their "_N" (frags, ping, team ...).
  std::vector<QueryValues> players;
};

enum class QueryOutcome {
  kAnswered,   // the server answered; `info` holds it
  kNoAnswer,   // nothing came within the time, or the server's system refused (the port is closed)
  kBadAnswer,  // something came, but not an answer of a game server
  kCannotAsk,  // the question could not be sent: a host that cannot be found, no network
};

struct QueryResult {
  QueryOutcome outcome = QueryOutcome::kNoAnswer;
  std::string reason;  // all but kAnswered: why, a sentence for the operator
  ServerInfo info;     // kAnswered
};

// Puts the datagrams of one answer together, in the order of their packet
// numbers, however they came. Packets of another query id than the first, and
// a packet number that came before, are passed over; anything that is not
// "\key\value" text with its "\queryid\Q.P", or beyond the limits, breaks the
// answer.
class AnswerAssembler {
 public:
  enum class Progress {
    kMore,      // more may come
    kComplete,  // the final packet and every one before it came
    kBroken,    // it cannot become an answer
  };

  explicit AnswerAssembler(const QueryLimits& limits) : limits_(limits) {}

  // Takes the next datagram; `truncated`: it was longer than the limit.
  Progress Take(std::string_view datagram, bool truncated);

  // Whether anything came.
  bool empty() const { return datagrams_ == 0; }

  // Once no more come: the answer (outcome kAnswered), or why it is none
  // (kBadAnswer, the reason without a full stop: "packet 2 of 3 did not
  // come"). Without "\final\", the packets up to the highest number that came
  // make the answer. REQUIRES: !empty().
  QueryResult Finish() const;

 private:
  struct Packet {
    unsigned number;
    QueryValues values;
  };

  Progress Break(std::string reason);

  QueryLimits limits_;
  std::size_t datagrams_ = 0;
  std::size_t bytes_ = 0;
  std::string query_id_;
  std::vector<Packet> packets_;  // by number
  unsigned final_number_ = 0;    // 0 until the final packet came
  std::string broken_;           // why it cannot become an answer, once it cannot
};

// Asks the server at `host` (an IPv4 address or a name) and `port` for its
// status, waits for the answer within the limits and says what came. Never
// waits longer than limits.timeout (and the little the system takes to find the
// host's address).
QueryResult QueryServer(const std::string& host, std::uint16_t port,
                        const QueryLimits& limits = {});

// How many players the server says it has: its numplayers, else the players it
// listed.
int PlayerCount(const ServerInfo& info);

// The query port of the game port `game_port` (as txtPort holds it); none when
// it is not a port, or the query port would be beyond 65535.
std::optional<std::uint16_t> QueryPortOf(std::string_view game_port);

// The answer for a person: title, map, game type, players N/MAX, and a table
// of the players. Control characters of the server's text show as "?".
std::string ServerInfoText(const ServerInfo& info);

// The answer as one JSON object on one line: the server's keys with their
// values as strings, then "players", a list of objects. Printable ASCII only:
// every other byte is escaped, bytes from 0x80 as the characters of the same
// number (ISO 8859-1), so no byte is lost and any console shows it.
std::string ServerInfoJson(const ServerInfo& info);

// "hostdeck-cli query": what it asks, and what it prints.
struct QueryRequest {
  std::string host{kDefaultQueryHost};
  std::optional<std::uint16_t> port;  // none: the query port of `game_port`
  std::string game_port;              // the stored txtPort
  bool json = false;
  QueryLimits limits;
};

// Done, reporting the answer as text or JSON (without its last line end);
// kNoAnswer when nothing answered in time; failed when no query port can be
// told, the question could not be sent or the answer is none of a game server.
Outcome QueryForOperator(const QueryRequest& request);

}  // namespace hostdeck
