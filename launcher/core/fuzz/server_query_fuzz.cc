// The query answer's assembly and output over any datagrams. Whatever comes,
// the assembly ends within its limits and a broken answer stays broken; the
// JSON is printable ASCII that reads back to exactly the server's bytes; the
// text shows no control character. And a well-formed answer split into packets
// at any places and sent in any order, with or without its \final\, reads as
// the same answer sent whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "launcher/core/server_query.h"
#include "testing/fuzz_property.h"

namespace {

using namespace hostdeck;
using testing_support::FuzzProperty;

// Reads back the JSON of ServerInfoJson: an object of strings and a list of
// such objects under "players". Strings decode \" \\ and \u00XX to bytes.
class JsonReader {
 public:
  // Holds only a view, so `json` must outlive the reader; each successful token read shortens
  // `json_` from the front.
  explicit JsonReader(std::string_view json) : json_(json) {}

  // Every top-level key other than "players" becomes a string pair in `info.values`, in the order
  // read; "players" must hold an array of objects whose members are all strings. The read succeeds
  // only if a "players" key appeared and exactly one newline is left after the closing brace, so
  // {"a":"b","players":[]} followed by a newline gives one value and no players.
  std::optional<ServerInfo> Read() {
    ServerInfo info;
    bool has_players = false;
    if (!Object([&](const std::string& key) {
          if (key != "players") return Pair(info.values, key);
          has_players = true;
          if (!Take('[')) return false;
          if (Take(']')) return true;
          do {
            QueryValues& player = info.players.emplace_back();
            if (!Object([&](const std::string& name) { return Pair(player, name); })) return false;
          } while (Take(','));
          return Take(']');
        })) {
      return std::nullopt;
    }
    if (!has_players || json_ != "\n") return std::nullopt;
    return info;
  }

 private:
  // Consumes the character only when it matches and otherwise leaves `json_` untouched, so callers
  // can probe for optional tokens such as '}', ']' or ','.
  bool Take(char c) {
    if (!json_.starts_with(c)) return false;
    json_.remove_prefix(1);
    return true;
  }

  // `member` runs after each key and its colon and must consume the value itself. No whitespace is
  // accepted anywhere, since every token must match exactly; "{}" calls `member` never.
  template <typename Member>
  bool Object(Member member) {
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      std::string key;
      if (!String(&key) || !Take(':') || !member(key)) return false;
    } while (Take(','));
    return Take('}');
  }

  // Appends rather than replaces, so repeated keys keep their order and their duplicates.
  bool Pair(QueryValues& values, const std::string& key) {
    std::string value;
    if (!String(&value)) return false;
    values.emplace_back(key, value);
    return true;
  }

  bool String(std::string* text) {
    if (!Take('"')) return false;
    while (!json_.empty() && json_.front() != '"') {
      char c = json_.front();
      // Bytes of 0x80 and above fail this whether `char` is signed or unsigned: signed they fail
      // the lower bound, unsigned the upper.
      FuzzProperty(c >= 0x20 && c < 0x7f, "the JSON is printable ASCII");
      json_.remove_prefix(1);
      unsigned byte = 0;
      if (c != '\\') {
        *text += c;
      } else if (json_.starts_with('"') || json_.starts_with('\\')) {
        *text += json_.front();
        json_.remove_prefix(1);
      } else if (json_.starts_with("u00") && json_.size() >= 5 &&
                 std::from_chars(json_.data() + 3, json_.data() + 5, byte, 16).ptr ==
                     json_.data() + 5) {
        *text += static_cast<char>(byte);
        json_.remove_prefix(5);
      } else {
        return false;
      }
    }
    return Take('"');
  }

  std::string_view json_;
};

// `read->` assumes the earlier property stopped the run when the JSON did not read back.
void CheckOutputs(const ServerInfo& info) {
  std::string json = ServerInfoJson(info);
  std::optional<ServerInfo> read = JsonReader(json).Read();
  FuzzProperty(read.has_value(), "the JSON reads back");
  QueryValues values = info.values;
  // The reader takes a "players" key as the player list and never stores it as a value, so such
  // pairs are dropped from the expected values before comparing.
  std::erase_if(values, [](const auto& pair) { return pair.first == "players"; });
  FuzzProperty(read->values == values && read->players == info.players,
               "the JSON holds exactly the server's bytes");
  for (char c : ServerInfoText(info)) {
    // The unsigned cast lets bytes of 0x80 and above pass; only bytes below 0x20 other than
    // newline, and 0x7f, fail.
    FuzzProperty(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f),
                 "the text shows no control character");
  }
}

// Any datagrams.
void CheckAnyDatagrams(FuzzedDataProvider& input) {
  // Small limits, so that datagrams of up to 300 bytes and a few datagrams are enough to reach
  // them.
  QueryLimits limits{.max_datagram = 256, .max_answer = 1024, .max_datagrams = 8};
  AnswerAssembler answer(limits);
  bool broken = false;
  bool complete = false;
  while (input.remaining_bytes() > 0 && input.ConsumeBool()) {
    std::string datagram = input.ConsumeRandomLengthString(300);
    AnswerAssembler::Progress progress =
        answer.Take(datagram, datagram.size() > limits.max_datagram);
    FuzzProperty(!broken || progress == AnswerAssembler::Progress::kBroken,
                 "a broken answer stays broken");
    broken = progress == AnswerAssembler::Progress::kBroken;
    complete = complete || progress == AnswerAssembler::Progress::kComplete;
    // Any result other than kMore ends the feed, so an answer is finished after at most one
    // kComplete or kBroken.
    if (progress != AnswerAssembler::Progress::kMore) break;
  }
  // An assembler that reports empty is not finished and nothing is checked.
  if (answer.empty()) return;
  QueryResult result = answer.Finish();
  FuzzProperty(!broken || result.outcome == QueryOutcome::kBadAnswer, "a broken answer is none");
  FuzzProperty(!complete || result.outcome == QueryOutcome::kAnswered,
               "a complete answer is an answer");
  FuzzProperty(result.outcome == QueryOutcome::kAnswered || !result.reason.empty(),
               "a bad answer says why");
  if (result.outcome == QueryOutcome::kAnswered) CheckOutputs(result.info);
}

// A well-formed answer in packets, in any order.
void CheckPacketsInAnyOrder(FuzzedDataProvider& input) {
  std::string whole;
  std::vector<std::string> pairs;
  // At most 40 pairs. Backslashes are removed so a key or value cannot break the \key\value
  // framing, and "queryid" and "final" are skipped because they are added below as the answer's
  // own markers.
  while (input.remaining_bytes() > 0 && pairs.size() < 40 && input.ConsumeBool()) {
    std::string key = input.ConsumeRandomLengthString(12);
    std::string value = input.ConsumeRandomLengthString(12);
    std::erase(key, '\\');
    std::erase(value, '\\');
    if (key.empty() || key == "queryid" || key == "final") continue;
    pairs.push_back("\\" + key + "\\" + value);
  }
  if (pairs.empty()) return;
  for (const std::string& pair : pairs) whole += pair;
  // The reference is the same pairs in one datagram with default limits, a queryid and \final\, so
  // any split below must read the same.
  AnswerAssembler reference({});
  reference.Take(whole + "\\queryid\\1.1\\final\\", false);
  QueryResult expected = reference.Finish();
  FuzzProperty(expected.outcome == QueryOutcome::kAnswered, "a well-formed answer is an answer");
  CheckOutputs(expected.info);

  std::vector<std::string> packets;
  for (const std::string& pair : pairs) {
    // The first pair always opens a packet; after it a coin decides whether a pair starts a new
    // one, so packets split only between pairs.
    if (packets.empty() || input.ConsumeBool()) packets.emplace_back();
    packets.back() += pair;
  }
  for (size_t i = 0; i < packets.size(); ++i) {
    // Packets are numbered in their built order, so three packets carry 77.1, 77.2 and 77.3
    // whatever order they are sent in.
    packets[i] += "\\queryid\\77." + std::to_string(i + 1);
  }
  bool final = input.ConsumeBool();
  // Only the highest-numbered packet ever carries \final\.
  if (final) packets.back() += "\\final\\";
  std::vector<size_t> order(packets.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Fisher–Yates shuffle driven by the input, so any order can be reached.
  for (size_t i = order.size(); i > 1; --i) {
    std::swap(order[i - 1], order[input.ConsumeIntegralInRange<size_t>(0, i - 1)]);
  }
  AnswerAssembler answer({});
  for (size_t i = 0; i < order.size(); ++i) {
    AnswerAssembler::Progress progress = answer.Take(packets[order[i]], false);
    bool last = i + 1 == order.size();
    FuzzProperty(progress == (final && last ? AnswerAssembler::Progress::kComplete
                                            : AnswerAssembler::Progress::kMore),
                 "an answer is complete once its final packet and all before it came");
  }
  QueryResult result = answer.Finish();
  FuzzProperty(result.outcome == QueryOutcome::kAnswered &&
                   result.info.values == expected.info.values &&
                   result.info.players == expected.info.players,
               "packets in any order read as the answer sent whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    CheckAnyDatagrams(input);
  } else {
    CheckPacketsInAnyOrder(input);
  }
  return 0;
}
