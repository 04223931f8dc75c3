/*
 * Checks that the run a launch hands to "hostdeck-cli supervise", and the answer the owner sends
 * back, read back equal to what was written, and that cut or malformed text parses as none. Only
 * the format and parse functions are exercised; no server or owner is started.
 */
#include "launcher/core/server_host.h"

#include <gtest/gtest.h>

namespace hostdeck {
namespace {

// What a launch hands its owner comes back whole, whatever the game folder's
// name and the passwords hold.
TEST(OwnedRunTest, ARunReadsBackAsWrittenAndAnythingElseIsNone) {
  OwnedRun plain;
  plain.executable = "/srv/ZARN/system/ucc.exe";
  plain.arguments = "server DM_Amos.unr?AdminPassword=secret -port=7777";
  plain.shown_command_line = "\"/srv/ZARN/system/ucc.exe\" server DM_Amos.unr -port=7777";
  plain.query_port = 7787;
  // Every field here differs from its default, so a field that the format drops or misreads fails
  // the equality check.
  OwnedRun everything = plain;
  // Line breaks, quotes, backslashes and a control byte in the text fields must come through the
  // format unchanged.
  everything.executable = "/srv/a\nb \"ZARN\"\\x/ucc.exe";
  everything.arguments = "server x\n7 8 \x01";
  everything.grace = std::chrono::seconds(0);
  everything.restart = {.on_failure = true, .max_failures = 3, .window = std::chrono::seconds(60)};
  everything.detached = true;
  everything.log = {.size = 4096, .keep = 0};
  everything.watch = {.enabled = true,
                      .interval = std::chrono::seconds(1),
                      .start_grace = std::chrono::seconds(2),
                      .hang_after = std::chrono::seconds(3)};
  everything.on_event = "echo \"$HOSTDECK_EVENT\"\n";
  everything.instance = "ctf";
  everything.notify_socket = "@/org/systemd/notify";
  everything.watchdog = true;
  everything.agones_port = 9358;
  everything.game_port = 7777;
  for (const OwnedRun& run : {plain, everything}) {
    std::string text = FormatOwnedRun(run);
    EXPECT_EQ(ParseOwnedRun(text), run) << text;
    // Cut anywhere, it is no run.
    for (size_t length : {size_t{0}, text.size() / 2, text.size() - 1}) {
      EXPECT_EQ(ParseOwnedRun(text.substr(0, length)), std::nullopt) << length;
    }
  }
  OwnedRun watched_without_port = plain;
  // Watching needs a query port, so a run that enables watching with port 0 is refused by the
  // parser even though it formats.
  watched_without_port.watch.enabled = true;
  watched_without_port.query_port = 0;
  EXPECT_EQ(ParseOwnedRun(FormatOwnedRun(watched_without_port)), std::nullopt);
  EXPECT_EQ(ParseOwnedRun("executable 99999\nx\n"), std::nullopt);
}

TEST(OwnerAnswerTest, AnOutcomeReadsBackAsWritten) {
  Outcome refused = Outcome::Refused(kAnotherOwner);
  // The added message goes first and holds a line break, so the answer must keep message order,
  // icons and embedded line breaks.
  refused.messages.insert(refused.messages.begin(), {"line\nbreak", Icon::kWarning});
  for (const Outcome& outcome : {Outcome::Done("4242"), refused}) {
    std::optional<Outcome> read = ParseOwnerAnswer(FormatOwnerAnswer(outcome));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->kind, outcome.kind);
    EXPECT_EQ(read->report, outcome.report);
    EXPECT_EQ(read->messages, outcome.messages);
  }
  EXPECT_EQ(ParseOwnerAnswer(""), std::nullopt);
  EXPECT_EQ(ParseOwnerAnswer("kind 1\n9\nreport 0\n\n"), std::nullopt);
}

}  // namespace
}  // namespace hostdeck
