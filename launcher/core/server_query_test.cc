/*
 * Tests the query client in three layers. AnswerAssembler gathers \key\value datagrams tagged
 * \queryid\Q.P into one answer, reports progress after each one, and is then finished into a
 * QueryResult. The ServerInfo formatters and QueryPortOf are tested on their own. QueryServer is
 * run against a local QueryStandIn whose plan string chooses how it answers. Table-driven cases
 * feed datagrams in a chosen order and compare the progress, the outcome, the reason text and the
 * JSON of the parsed info. The network cases also check that each query returns within 10 seconds,
 * whatever the server does.
 */
#include "launcher/core/server_query.h"

#include <gtest/gtest.h>

#include <thread>

#include "testing/query_stand_in.h"
#include "testing/udp_socket.h"

namespace hostdeck {
namespace {

using Progress = AnswerAssembler::Progress;
using std::chrono::steady_clock;
using testing_support::QueryStandIn;

// The datagrams one after another; the progress after each, and the end.
struct Assembled {
  // One entry per datagram, in the order given, so its size always equals the number of datagrams.
  std::vector<Progress> progress;
  QueryResult result;
};

// Feeds each datagram to a fresh AnswerAssembler and then finishes it, even after a step reported
// kBroken. The flag passed to Take is true only when the datagram is longer than
// limits.max_datagram, so a test can hand over an oversized datagram whole.
Assembled Assemble(const std::vector<std::string>& datagrams, const QueryLimits& limits = {}) {
  AnswerAssembler answer(limits);
  Assembled assembled;
  for (const std::string& datagram : datagrams) {
    assembled.progress.push_back(answer.Take(datagram, datagram.size() > limits.max_datagram));
  }
  assembled.result = answer.Finish();
  return assembled;
}

TEST(AnswerAssemblerTest, PutsAnAnswerTogetherHoweverItsPacketsCome) {
  const std::string info = "\\hostname\\Here\\mapname\\DM_Amos\\numplayers\\1";
  const std::string player = "\\player_0\\Ann\\frags_0\\3";
  const std::string json =
      "{\"hostname\":\"Here\",\"mapname\":\"DM_Amos\",\"numplayers\":\"1\","
      "\"players\":[{\"name\":\"Ann\",\"frags\":\"3\"}]}\n";
  constexpr Progress kMore = Progress::kMore, kComplete = Progress::kComplete;
  struct Case {
    std::string what;
    std::vector<std::string> datagrams;
    std::vector<Progress> progress;
  };
  for (const Case& c : std::vector<Case>{
           {"in order",
            {info + "\\queryid\\7.1", player + "\\queryid\\7.2\\final\\"},
            {kMore, kComplete}},
           {"final first",
            {player + "\\queryid\\7.2\\final\\", info + "\\queryid\\7.1"},
            {kMore, kComplete}},
           {"\\final\\ before \\queryid\\",
            {info + player + "\\final\\\\queryid\\7.1"},
            {kComplete}},
           {"no \\final\\, last first",
            {player + "\\queryid\\7.2", info + "\\queryid\\7.1"},
            {kMore, kMore}},
           {"repeated, and of another query",
            {info + "\\queryid\\7.1", info + "\\queryid\\7.1", "\\hostname\\Stray\\queryid\\8.2",
             player + "\\queryid\\7.2\\final\\"},
            {kMore, kMore, kMore, kComplete}},
           {"ended as a C string", {info + player + "\\queryid\\7.1\\final\\" + '\0'}, {kComplete}},
           {"a trailing backslash", {info + player + "\\queryid\\7.1\\"}, {kMore}},
       }) {
    Assembled assembled = Assemble(c.datagrams);
    EXPECT_EQ(assembled.progress, c.progress) << c.what;
    // An ASSERT inside the loop stops the whole test at the first case that is not answered, and
    // prints that case's reason.
    ASSERT_EQ(assembled.result.outcome, QueryOutcome::kAnswered)
        << c.what << ": " << assembled.result.reason;
    // Every case must yield this same JSON. Packet order, duplicates, a trailing NUL or a trailing
    // backslash change only the progress reported along the way. player_0 and frags_0 fold into
    // one player object with its name first.
    EXPECT_EQ(ServerInfoJson(assembled.result.info), json) << c.what;
  }
}

TEST(AnswerAssemblerTest, RefusesWhatIsNoAnswerAndSaysWhy) {
  // Worked sizes: `one` is 16 bytes, so four of them (64 bytes) fit max_answer but break
  // max_datagrams. `long_one` is 55 bytes, under max_datagram, but two of them make 110, which is
  // more than 100. Bytes that are not printable are quoted as \x escapes in the reason.
  QueryLimits limits{.max_datagram = 64, .max_answer = 100, .max_datagrams = 3};
  const std::string one = "\\a\\b\\queryid\\1.1";
  const std::string long_one = "\\a\\" + std::string(40, 'b') + "\\queryid\\1.1";
  struct Case {
    std::vector<std::string> datagrams;
    std::string reason;
  };
  for (const Case& c : std::vector<Case>{
           {{"HTTP/1.0 400\r\n"},
            "a datagram that is no \\key\\value text came: \"HTTP/1.0 400\\x0d\\x0a\""},
           {{""}, "a datagram that is no \\key\\value text came: \"\""},
           {{"\\a\\b"}, "a datagram without a packet number"},
           {{"\\a\\b\\queryid\\1"}, "a datagram without a packet number"},
           {{"\\a\\b\\queryid\\1.0"}, "a datagram without a packet number"},
           {{"\\a\\b\\queryid\\1.x"}, "a datagram without a packet number"},
           {{"\\a\\b\\queryid\\1.4"}, "(\\queryid\\Q.P, P from 1 to 3)"},
           {{"\\a\\b\\\\c\\queryid\\1.1"}, "a datagram with a value without a key came"},
           {{std::string(65, '\\')}, "a datagram of more than 64 bytes came"},
           {{one, one, one, one}, "more than 3 datagrams came"},
           {{long_one, long_one}, "more than 100 bytes came"},
           {{"\\queryid\\1.1\\final\\", "\\queryid\\1.2\\final\\"},
            "two final packets came, 1 and 2"},
           {{"\\queryid\\1.3", "\\queryid\\1.2\\final\\"},
            "packet 3 came, beyond the final packet 2"},
           {{"\\queryid\\1.1", "\\queryid\\1.3\\final\\"}, "packet 2 of 3 did not come"},
           {{"\\queryid\\1.3", "\\queryid\\1.2"}, "packet 1 of 3 did not come"},
       }) {
    QueryResult result = Assemble(c.datagrams, limits).result;
    EXPECT_EQ(result.outcome, QueryOutcome::kBadAnswer) << c.reason;
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
  }
}

// After one failed Take, the assembler is no longer empty. Any later datagram, even a well-formed
// final one, gets kBroken, and Finish still reports kBadAnswer.
TEST(AnswerAssemblerTest, TakesNothingOnceBroken) {
  AnswerAssembler answer({});
  EXPECT_TRUE(answer.empty());
  EXPECT_EQ(answer.Take("junk", false), Progress::kBroken);
  EXPECT_FALSE(answer.empty());
  EXPECT_EQ(answer.Take("\\a\\b\\queryid\\1.1\\final\\", false), Progress::kBroken);
  EXPECT_EQ(answer.Finish().outcome, QueryOutcome::kBadAnswer);
}

// The progress is ignored and Finish's info is returned whatever the outcome. This is how the
// tests below read datagrams that carry no \final\.
ServerInfo InfoOf(const std::string& datagram) {
  AnswerAssembler answer({});
  answer.Take(datagram, false);
  return answer.Finish().info;
}

// player_N, frags_N and ping_N fold into player N, ordered by number (2 before 12), with the name
// first even where frags_12 came before player_12. A repeated hostname keeps its first place but
// takes the last value. teamname_5 and player_x stay plain values, and queryid and final are not
// kept.
TEST(ServerInfoTest, PlayersAreTheirNumbersKeysInOrderOfNumberWithTheNameFirst) {
  ServerInfo info = InfoOf(
      "\\hostname\\H\\frags_12\\7\\player_12\\Late\\player_2\\Early\\teamname_5\\Red"
      "\\hostname\\Again\\ping_2\\50\\player_x\\odd\\queryid\\1.1\\final\\");
  EXPECT_EQ(info.values,
            (QueryValues{{"hostname", "Again"}, {"teamname_5", "Red"}, {"player_x", "odd"}}));
  ASSERT_EQ(info.players.size(), 2u);
  EXPECT_EQ(info.players[0], (QueryValues{{"name", "Early"}, {"ping", "50"}}));
  EXPECT_EQ(info.players[1], (QueryValues{{"name", "Late"}, {"frags", "7"}}));
}

// The control byte becomes '?', while the byte \xeb above ASCII passes through unchanged. A player
// without team_N shows '?' in the table. In the second call maptitle equals mapname, so only one
// is shown; missing values show '?' and there is no table without players.
TEST(ServerInfoTest, TextForAPersonWithControlCharactersShownAsQuestionMarks) {
  ServerInfo info = InfoOf(
      "\\hostname\\My\x1b[2JServer\\maptitle\\FBI\\mapname\\DM_Amos\\gametype\\ZARNMPGameInfo"
      "\\numplayers\\2\\maxplayers\\16\\player_0\\Zo\xeb\\frags_0\\12\\ping_0\\40\\team_0\\0"
      "\\player_1\\Bob\\frags_1\\-1\\ping_1\\999\\queryid\\1.1\\final\\");
  EXPECT_EQ(ServerInfoText(info),
            "title:     My?[2JServer\n"
            "map:       FBI (DM_Amos)\n"
            "game type: ZARNMPGameInfo\n"
            "players:   2/16\n"
            "  frags  ping  team  name\n"
            "     12    40     0  Zo\xeb\n"
            "     -1   999     ?  Bob\n");
  EXPECT_EQ(ServerInfoText(InfoOf("\\mapname\\DM_Amos\\maptitle\\DM_Amos\\queryid\\1.1")),
            "title:     ?\nmap:       DM_Amos\ngame type: ?\nplayers:   ?/?\n");
}

TEST(ServerInfoTest, JsonEscapesEveryByteThatIsNoPrintableAscii) {
  std::string name = "q\"u/o\t\x01\x7f\x80\xe9\xff";
  ServerInfo info = InfoOf("\\hostname\\" + name + "\\players\\9\\k\xe9y\\v\\player_0\\" + name +
                           "\\queryid\\1.1");
  EXPECT_EQ(ServerInfoJson(info),
            R"({"hostname":"q\"u/o\u0009\u0001\u007f\u0080\u00e9\u00ff","k\u00e9y":"v",)"
            R"("players":[{"name":"q\"u/o\u0009\u0001\u007f\u0080\u00e9\u00ff"}]})"
            "\n");
  EXPECT_EQ(ServerInfoJson({}), "{\"players\":[]}\n");
}

// 65525 is the highest game port whose query port still fits in 16 bits. A trailing space, a sign,
// an empty string and non-digits are refused, as are 0 and anything past that bound.
TEST(QueryPortTest, IsTheGamePortPlusTen) {
  EXPECT_EQ(QueryPortOf("7777"), 7787);
  EXPECT_EQ(QueryPortOf("07777"), 7787);
  EXPECT_EQ(QueryPortOf("65525"), 65535);
  for (std::string_view refused : {"65526", "0", "", "port", "-1", "123456", "7777 "}) {
    EXPECT_EQ(QueryPortOf(refused), std::nullopt) << refused;
  }
}

// A stand-in with two players, answering in packets: the server's values, then one a player.
const std::string kPlayers = "title=Stand%20In player=Ann,3,40,0 player=Bob,1,80,1 ";

TEST(QueryServerTest, ReadsAnAnswerThatCameOutOfOrderAndWithoutItsFinal) {
  QueryStandIn in_order(kPlayers + "query=0");
  // Same players, but this plan sends the packets last first and without \final\. The parsed info
  // must still give the same JSON as the in-order answer, read through "localhost".
  QueryStandIn reversed(kPlayers + "answers=reversed,no-final query=0");
  ASSERT_NE(in_order.port(), 0) << in_order.error();
  ASSERT_NE(reversed.port(), 0) << reversed.error();
  QueryResult expected = QueryServer("localhost", in_order.port());
  ASSERT_EQ(expected.outcome, QueryOutcome::kAnswered) << expected.reason;
  EXPECT_EQ(*FindValue(expected.info.values, "hostname"), "Stand In");
  EXPECT_EQ(expected.info.players.size(), 2u);
  QueryResult result = QueryServer("127.0.0.1", reversed.port());
  ASSERT_EQ(result.outcome, QueryOutcome::kAnswered) << result.reason;
  EXPECT_EQ(ServerInfoJson(result.info), ServerInfoJson(expected.info));
}

// Whatever comes or does not, a query ends within its time (and a little more
// on a busy machine) and says why it found no answer.
TEST(QueryServerTest, JunkSilenceAndAFloodEachEndTheQueryWithAReason) {
  struct Case {
    std::string plan;
    QueryOutcome outcome;
    std::string reason;
  };
  // The ends of these reasons pin the defaults: a 2 s timeout, at most 100 datagrams, and
  // datagrams of at most 8192 bytes. The junk bytes are quoted with \x escapes.
  for (const Case& c : std::vector<Case>{
           {"answers=junk", QueryOutcome::kBadAnswer,
            " answered, but not as a game server does: a datagram that is no \\key\\value text "
            "came: \"\\x00\\xffHTTP/1.0 400\\x0d\\x0a\"."},
           {"answers=none", QueryOutcome::kNoAnswer, "within 2 s."},
           {"answers=flood", QueryOutcome::kBadAnswer, "more than 100 datagrams came."},
           {"answers=huge", QueryOutcome::kBadAnswer, "a datagram of more than 8192 bytes came."},
       }) {
    QueryStandIn server(kPlayers + c.plan + " query=0");
    ASSERT_NE(server.port(), 0) << server.error();
    auto start = steady_clock::now();
    QueryResult result = QueryServer("127.0.0.1", server.port());
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(10)) << c.plan;
    EXPECT_EQ(result.outcome, c.outcome) << c.plan;
    EXPECT_TRUE(result.reason.ends_with(c.reason)) << c.plan << ": " << result.reason;
    // Every reason starts with host:port; only kNoAnswer puts "No answer from" before it.
    EXPECT_TRUE(result.reason.starts_with(
        (c.outcome == QueryOutcome::kNoAnswer ? "No answer from 127.0.0.1:" : "127.0.0.1:") +
        std::to_string(server.port())))
        << result.reason;
  }
}

TEST(QueryServerTest, AServerThatAnswersEveryOtherQueryIsFoundEveryOtherTime) {
  QueryStandIn server(kPlayers + "answers=every-other query=0");
  ASSERT_NE(server.port(), 0) << server.error();
  // A 500 ms timeout keeps each unanswered query short. Each QueryServer call is a separate query,
  // so the server's alternation shows up call by call.
  QueryLimits quick{.timeout = std::chrono::milliseconds(500)};
  std::vector<QueryOutcome> outcomes;
  for (int i = 0; i < 4; ++i)
    outcomes.push_back(QueryServer("127.0.0.1", server.port(), quick).outcome);
  EXPECT_EQ(outcomes,
            (std::vector<QueryOutcome>{QueryOutcome::kAnswered, QueryOutcome::kNoAnswer,
                                       QueryOutcome::kAnswered, QueryOutcome::kNoAnswer}));
}

// As a hung server: still there, holding its port, answering nobody.
TEST(QueryServerTest, AServerThatStopsAnsweringIsNoAnswerFromThenOn) {
  QueryStandIn server(kPlayers + "query=0 sleep=3000 answers=none");
  ASSERT_NE(server.port(), 0) << server.error();
  QueryLimits quick{.timeout = std::chrono::milliseconds(500)};
  EXPECT_EQ(QueryServer("127.0.0.1", server.port(), quick).outcome, QueryOutcome::kAnswered);
  // Polls every 50 ms, for at most 20 s, until a query goes unanswered. The final query must then
  // be kNoAnswer, and its reason must quote the 0.5 s limit that was passed in.
  auto give_up = steady_clock::now() + std::chrono::seconds(20);
  while (QueryServer("127.0.0.1", server.port(), quick).outcome == QueryOutcome::kAnswered &&
         steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  QueryResult result = QueryServer("127.0.0.1", server.port(), quick);
  EXPECT_EQ(result.outcome, QueryOutcome::kNoAnswer) << result.reason;
  EXPECT_TRUE(result.reason.ends_with(" within 0.5 s.")) << result.reason;
}

TEST(QueryServerTest, AClosedPortIsNoAnswer) {
  std::uint16_t closed;
  {
    // The port is held only inside this scope, so nothing is bound to it when it is queried. The
    // query must still end as kNoAnswer.
    testing_support::HeldUdpPort held;
    closed = held.port();
  }
  ASSERT_NE(closed, 0);
  QueryResult result = QueryServer("127.0.0.1", closed);
  EXPECT_EQ(result.outcome, QueryOutcome::kNoAnswer) << result.reason;
}

}  // namespace
}  // namespace hostdeck
