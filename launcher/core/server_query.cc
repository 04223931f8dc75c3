/*
 * Implements the GameSpy v1 status query. QueryServer sends the question on a UDP socket and feeds
 * each datagram to an AnswerAssembler until the answer is complete or broken, or the time runs
 * out. The assembler checks limits and packet numbers and keeps packets sorted by number. Finish
 * joins their key/value pairs and SplitPlayers divides them into server keys and per-player lists.
 * ServerInfoText and ServerInfoJson render the result, and QueryForOperator ties choosing the
 * port, querying and rendering into one Outcome.
 */
#include "launcher/core/server_query.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <unordered_map>

#include "launcher/core/field_checks.h"
#include "platform/udp_socket.h"

namespace hostdeck {
namespace {

constexpr std::string_view kStatusQuery = "\\status\\";

// Keeps a key's first place and its last value.
class ValuesBuilder {
 public:
  void Put(std::string_view key, std::string_view value) {
    // index_ maps each key to its place in values_, so a repeated key overwrites its value in
    // place instead of being appended: Put(a,1), Put(b,2), Put(a,3) gives [(a,3),(b,2)].
    auto [place, added] = index_.try_emplace(std::string(key), values_.size());
    if (added) {
      values_.emplace_back(key, value);
    } else {
      values_[place->second].second = value;
    }
  }
  // Moves the values out while index_ still points into them, so a builder is used up by one Take.
  QueryValues Take() { return std::move(values_); }

 private:
  QueryValues values_;
  std::unordered_map<std::string, std::size_t> index_;
};

// Up to `limit` bytes of `text` for a message: printable ASCII as it is, the
// rest as \xNN.
std::string Excerpt(std::string_view text, std::size_t limit = 24) {
  std::string shown;
  for (char c : text.substr(0, limit)) {
    auto byte = static_cast<unsigned char>(c);
    // The double quote is escaped as well, since Break's messages show excerpts inside quotes.
    if (byte >= 0x20 && byte < 0x7f && c != '"') {
      shown += c;
    } else {
      const char* digits = "0123456789abcdef";
      // High nibble, then low nibble: the byte 0x0a becomes \x0a.
      shown += {'\\', 'x', digits[byte >> 4], digits[byte & 15]};
    }
  }
  return shown + (text.size() > limit ? "..." : "");
}

bool ParseNumber(std::string_view text, unsigned* number) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
  // Requires the whole text to be digits that fit in unsigned: "12" passes; "", "1x" and an
  // overflowing value fail.
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// "player_3" gives 3 and "player"; false for a key without such an end.
bool SplitPlayerKey(std::string_view key, unsigned* index, std::string_view* base) {
  std::size_t underscore = key.rfind('_');
  // A leading underscore would leave an empty base, so such a key is no player key.
  if (underscore == std::string_view::npos || underscore == 0) return false;
  std::string_view digits = key.substr(underscore + 1);
  if (digits.size() > 4 || !ParseNumber(digits, index)) return false;
  *base = key.substr(0, underscore);
  return true;
}

ServerInfo SplitPlayers(const QueryValues& values) {
  // First pass: the indexes of all player_N keys, sorted so that the second pass can match keys by
  // binary search.
  std::vector<unsigned> numbers;
  for (const auto& [key, value] : values) {
    unsigned index;
    std::string_view base;
    if (SplitPlayerKey(key, &index, &base) && base == "player") numbers.push_back(index);
  }
  std::sort(numbers.begin(), numbers.end());
  std::vector<ValuesBuilder> players(numbers.size());
  // Each player gets an empty "name" first, so the name keeps the first place even when player_N
  // comes after the player's other keys.
  for (ValuesBuilder& player : players) player.Put("name", "");
  ValuesBuilder server;
  for (const auto& [key, value] : values) {
    unsigned index;
    std::string_view base;
    auto player = numbers.end();
    if (SplitPlayerKey(key, &index, &base)) {
      // A key like frags_3 belongs to a player only if some player_3 key exists; frags_9 without
      // player_9 stays a server key.
      player = std::lower_bound(numbers.begin(), numbers.end(), index);
      if (player != numbers.end() && *player != index) player = numbers.end();
    }
    if (player == numbers.end()) {
      server.Put(key, value);
    } else {
      // player_N's own value becomes "name", and other keys lose their "_N": player_0=Bob and
      // frags_0=5 give {name: Bob, frags: 5}.
      players[player - numbers.begin()].Put(base == "player" ? "name" : base, value);
    }
  }
  ServerInfo info{.values = server.Take(), .players = {}};
  for (ValuesBuilder& player : players) info.players.push_back(player.Take());
  return info;
}

std::string Seconds(std::chrono::milliseconds time) {
  // Milliseconds as seconds without trailing zeros: 2000 gives "2 s", 1500 "1.5 s", 1050 "1.05 s".
  // Adding 1000 before taking the substring keeps the fraction's leading zeros.
  std::string text = std::to_string(time.count() / 1000);
  if (auto rest = time.count() % 1000; rest != 0) {
    std::string fraction = std::to_string(1000 + rest).substr(1);
    text += "." + fraction.substr(0, fraction.find_last_not_of('0') + 1);
  }
  return text + " s";
}

// The server's text as a terminal may show it: control characters as "?".
std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 are left as they are; only C0 controls and DEL are replaced.
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return shown;
}

std::string Shown(const QueryValues& values, std::string_view key) {
  const std::string* value = FindValue(values, key);
  return value != nullptr ? Printable(*value) : "?";
}

std::string RightAligned(std::string text, std::size_t width) {
  // Text longer than the width is left whole, so a wide value pushes the table's columns rather
  // than being cut.
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

void AppendJsonString(std::string& json, std::string_view text) {
  json += '"';
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += {'\\', c};
    } else if (byte >= 0x20 && byte < 0x7f) {
      json += c;
    } else {
      const char* digits = "0123456789abcdef";
      json += {'\\', 'u', '0', '0', digits[byte >> 4], digits[byte & 15]};
    }
  }
  json += '"';
}

void AppendJsonObject(std::string& json, const QueryValues& values, std::string_view skipped) {
  // Leaves the object open; callers add the closing brace, which lets ServerInfoJson append
  // "players" to the server's object. Keys equal to `skipped` are left out.
  json += '{';
  for (const auto& [key, value] : values) {
    if (key == skipped) continue;
    // A comma goes before each member but the first, which is told by the last character still
    // being the opening brace.
    if (json.back() != '{') json += ',';
    AppendJsonString(json, key);
    json += ':';
    AppendJsonString(json, value);
  }
}

}  // namespace

const std::string* FindValue(const QueryValues& values, std::string_view key) {
  auto found = std::find_if(values.begin(), values.end(),
                            [&](const auto& pair) { return pair.first == key; });
  return found != values.end() ? &found->second : nullptr;
}

AnswerAssembler::Progress AnswerAssembler::Break(std::string reason) {
  broken_ = std::move(reason);
  return Progress::kBroken;
}

AnswerAssembler::Progress AnswerAssembler::Take(std::string_view datagram, bool truncated) {
  // Once broken, later datagrams are ignored and the first reason stays.
  if (!broken_.empty()) return Progress::kBroken;
  // Counted before any check, so repeated and stray datagrams also count against the limits.
  ++datagrams_;
  bytes_ += datagram.size();
  if (truncated) {
    return Break("a datagram of more than " + std::to_string(limits_.max_datagram) + " bytes came");
  }
  if (datagrams_ > limits_.max_datagrams) {
    return Break("more than " + std::to_string(limits_.max_datagrams) + " datagrams came");
  }
  if (bytes_ > limits_.max_answer) {
    return Break("more than " + std::to_string(limits_.max_answer) + " bytes came");
  }
  // Some servers end their text as a C string.
  std::string_view text = datagram;
  // Only one trailing NUL is removed.
  if (text.ends_with('\0')) text.remove_suffix(1);
  if (!text.starts_with('\\')) {
    return Break("a datagram that is no \\key\\value text came: \"" + Excerpt(datagram) + "\"");
  }
  text.remove_prefix(1);

  Packet packet{.number = 0, .values = {}};
  bool final = false;
  std::string_view query_id;
  while (!text.empty()) {
    std::size_t key_end = std::min(text.find('\\'), text.size());
    std::string_view key = text.substr(0, key_end);
    text.remove_prefix(std::min(key_end + 1, text.size()));
    std::size_t value_end = std::min(text.find('\\'), text.size());
    std::string_view value = text.substr(0, value_end);
    text.remove_prefix(std::min(value_end + 1, text.size()));
    if (key.empty()) {
      return Break("a datagram with a value without a key came: \"" + Excerpt(datagram) + "\"");
    }
    // final and queryid are bookkeeping and never reach the values.
    if (key == "final") {
      final = true;
    } else if (key == "queryid") {
      query_id = value;
    } else {
      packet.values.emplace_back(key, value);
    }
  }
  // P is the part after the last dot, and Q must not be empty: for \queryid\42.2, Q is "42" and P
  // is 2.
  std::size_t dot = query_id.rfind('.');
  if (dot == 0 || dot == std::string_view::npos ||
      !ParseNumber(query_id.substr(dot + 1), &packet.number) || packet.number == 0 ||
      packet.number > limits_.max_datagrams) {
    return Break("a datagram without a packet number (\\queryid\\Q.P, P from 1 to " +
                 std::to_string(limits_.max_datagrams) + ") came: \"" + Excerpt(datagram) + "\"");
  }
  // The first numbered packet fixes the query id; packets of another id are passed over without
  // breaking the answer.
  if (query_id_.empty()) query_id_ = query_id.substr(0, dot);
  if (query_id.substr(0, dot) != query_id_) return Progress::kMore;

  auto place = std::lower_bound(packets_.begin(), packets_.end(), packet.number,
                                [](const Packet& p, unsigned number) { return p.number < number; });
  // A packet number seen before is dropped, and the first copy is kept.
  if (place != packets_.end() && place->number == packet.number) return Progress::kMore;
  if (final) {
    if (final_number_ != 0) {
      return Break("two final packets came, " + std::to_string(final_number_) + " and " +
                   std::to_string(packet.number));
    }
    final_number_ = packet.number;
  }
  unsigned highest = std::max(packet.number, packets_.empty() ? 0u : packets_.back().number);
  if (final_number_ != 0 && highest > final_number_) {
    return Break("packet " + std::to_string(highest) + " came, beyond the final packet " +
                 std::to_string(final_number_));
  }
  packets_.insert(place, std::move(packet));
  // The numbers are different and none is beyond the final one.
  return packets_.size() == final_number_ ? Progress::kComplete : Progress::kMore;
}

QueryResult AnswerAssembler::Finish() const {
  if (!broken_.empty()) return {.outcome = QueryOutcome::kBadAnswer, .reason = broken_, .info = {}};
  // Without \final\, the highest number that came is taken as the last.
  unsigned last = final_number_ != 0 ? final_number_ : packets_.back().number;
  for (unsigned number = 1; number <= last; ++number) {
    // packets_ is sorted, its numbers are distinct, and they start from 1, so packet n belongs at
    // index n-1. With packets 1 and 3 and last 3, number 2 finds 3 there and gives "packet 2 of 3
    // did not come".
    if (number > packets_.size() || packets_[number - 1].number != number) {
      return {.outcome = QueryOutcome::kBadAnswer,
              .reason = "packet " + std::to_string(number) + " of " + std::to_string(last) +
                        " did not come",
              .info = {}};
    }
  }
  QueryValues all;
  for (const Packet& packet : packets_) {
    all.insert(all.end(), packet.values.begin(), packet.values.end());
  }
  return {.outcome = QueryOutcome::kAnswered, .reason = {}, .info = SplitPlayers(all)};
}

QueryResult QueryServer(const std::string& host, std::uint16_t port, const QueryLimits& limits) {
  using std::chrono::steady_clock;
  std::string where = host + ":" + std::to_string(port);
  auto fail = [&](QueryOutcome outcome, std::string reason) {
    return QueryResult{.outcome = outcome, .reason = std::move(reason), .info = {}};
  };
  platform::Status status;
  std::unique_ptr<platform::UdpSocket> socket = platform::UdpSocket::Open(host, port, &status);
  if (socket == nullptr) return fail(QueryOutcome::kCannotAsk, status.message() + ".");
  // The deadline starts before the send, so sending counts toward limits.timeout.
  auto deadline = steady_clock::now() + limits.timeout;
  status = socket->Send(kStatusQuery);
  if (!status.ok()) return fail(QueryOutcome::kCannotAsk, status.message() + ".");

  AnswerAssembler answer(limits);
  std::vector<char> buffer(limits.max_datagram);
  steady_clock::time_point ends = deadline;
  for (;;) {
    // Rounded up, so a remainder under a millisecond still waits rather than ending the loop.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(ends - steady_clock::now());
    if (left.count() <= 0) break;
    platform::Reception got;
    status = socket->Receive(buffer, left, &got);
    if (!status.ok()) return fail(QueryOutcome::kCannotAsk, status.message() + ".");
    // A refusal counts as no answer only before anything came; after that it is skipped like other
    // receptions that are no datagram.
    if (got.kind == platform::Reception::Kind::kRefused && answer.empty()) {
      return fail(QueryOutcome::kNoAnswer,
                  "Nothing answers queries at " + where + ": its system refused the query.");
    }
    if (got.kind != platform::Reception::Kind::kDatagram) continue;
    AnswerAssembler::Progress progress =
        answer.Take(std::string_view(buffer.data(), got.size), got.truncated);
    if (progress != AnswerAssembler::Progress::kMore) break;
    ends = std::min(deadline, steady_clock::now() + limits.silence);
  }
  // Checked before Finish, which requires at least one datagram.
  if (answer.empty()) {
    return fail(QueryOutcome::kNoAnswer,
                "No answer from " + where + " within " + Seconds(limits.timeout) + ".");
  }
  QueryResult result = answer.Finish();
  if (result.outcome != QueryOutcome::kAnswered) {
    result.reason = where + " answered, but not as a game server does: " + result.reason + ".";
  }
  return result;
}

int PlayerCount(const ServerInfo& info) {
  int count = 0;
  if (const std::string* players = FindValue(info.values, "numplayers")) {
    auto [end, error] = std::from_chars(players->data(), players->data() + players->size(), count);
    // numplayers counts only when it is wholly a non-negative number; otherwise the listed players
    // are counted.
    if (error == std::errc() && end == players->data() + players->size() && count >= 0) {
      return count;
    }
  }
  return static_cast<int>(info.players.size());
}

std::optional<std::uint16_t> QueryPortOf(std::string_view game_port) {
  // The upper bound of 65535 - kQueryPortOffset keeps the sum within a port: "7777" gives 7787,
  // "65530" gives none.
  if (!CheckPort(game_port) || !Cislo(game_port, 1, 65535 - kQueryPortOffset)) return std::nullopt;
  unsigned port = 0;
  std::from_chars(game_port.data(), game_port.data() + game_port.size(), port);
  return static_cast<std::uint16_t>(port + kQueryPortOffset);
}

std::string ServerInfoText(const ServerInfo& info) {
  const QueryValues& v = info.values;
  std::string map = Shown(v, "mapname");
  // The title is added only when it differs from mapname, showing as "Title (mapname)".
  if (const std::string* title = FindValue(v, "maptitle"); title != nullptr && *title != map) {
    map = Printable(*title) + " (" + map + ")";
  }
  std::string text = "title:     " + Shown(v, "hostname") + "\nmap:       " + map +
                     "\ngame type: " + Shown(v, "gametype") +
                     "\nplayers:   " + Shown(v, "numplayers") + "/" + Shown(v, "maxplayers") + "\n";
  if (info.players.empty()) return text;
  text += "  frags  ping  team  name\n";
  for (const QueryValues& player : info.players) {
    text += "  " + RightAligned(Shown(player, "frags"), 5) + "  " +
            RightAligned(Shown(player, "ping"), 4) + "  " + RightAligned(Shown(player, "team"), 4) +
            "  " + Shown(player, "name") + "\n";
  }
  return text;
}

std::string ServerInfoJson(const ServerInfo& info) {
  std::string json;
  // Our list of players takes the name; a server's own key of that name would be a second one.
  AppendJsonObject(json, info.values, "players");
  // The server's object is still open, so "players" joins it with a comma unless the object had no
  // members.
  json += json.back() == '{' ? "\"players\":[" : ",\"players\":[";
  for (const QueryValues& player : info.players) {
    if (json.back() != '[') json += ',';
    AppendJsonObject(json, player, {});
    // Closes each player's object, which AppendJsonObject leaves open.
    json += '}';
  }
  return json + "]}\n";
}

Outcome QueryForOperator(const QueryRequest& request) {
  std::optional<std::uint16_t> port = request.port;
  // An explicit port wins; otherwise the port is derived from the stored game port.
  if (!port) port = QueryPortOf(request.game_port);
  if (!port) return Outcome::Failed(NoQueryPort(Printable(request.game_port), kQueryPortOffset));
  QueryResult result = QueryServer(request.host, *port, request.limits);
  if (result.outcome != QueryOutcome::kAnswered) {
    Outcome failed = Outcome::Failed({std::move(result.reason), Icon::kCritical});
    // The kind is narrowed to kNoAnswer so callers can tell a silent server from a bad answer or a
    // question that could not be sent.
    if (result.outcome == QueryOutcome::kNoAnswer) failed.kind = Outcome::Kind::kNoAnswer;
    return failed;
  }
  std::string answer = request.json ? ServerInfoJson(result.info) : ServerInfoText(result.info);
  if (answer.ends_with('\n')) answer.pop_back();  // a report's line end is the front end's
  return Outcome::Done(std::move(answer));
}

}  // namespace hostdeck
