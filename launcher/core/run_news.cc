/*
 * Names run events, passes each listener call to every listener in a list in order, and sums up a
 * server's query answer in one printable line.
 */
#include "launcher/core/run_news.h"

namespace hostdeck {

std::string_view EventName(RunEvent event) {
  switch (event) {
    case RunEvent::kStarted:
      return "started";
    case RunEvent::kReady:
      return "ready";
    case RunEvent::kFailed:
      return "failed";
    case RunEvent::kHung:
      return "hung";
    case RunEvent::kRestarting:
      return "restarting";
    case RunEvent::kGaveUp:
      return "gave-up";
    case RunEvent::kStopped:
      return "stopped";
    case RunEvent::kExited:
      // kExited falls through to the return after the switch, so a value outside the enum also
      // reads as exited.
      break;
  }
  return "exited";
}

void RunListeners::Heard(const RunNews& news) {
  for (RunListener* listener : listeners_) listener->Heard(news);
}

void RunListeners::Looked(const ServerInfo* answer, bool hung) {
  for (RunListener* listener : listeners_) listener->Looked(answer, hung);
}

void RunListeners::Ended() {
  for (RunListener* listener : listeners_) listener->Ended();
}

std::string AnswerSummary(const ServerInfo& info) {
  // One line whatever the server sent.
  auto value = [&](std::string_view key) {
    const std::string* found = FindValue(info.values, key);
    std::string text = found != nullptr ? *found : std::string("?");
    for (char& c : text) {
      // Control characters and DEL become ?, so an answer cannot break the line.
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return text;
  };
  // The sent numplayers value wins; otherwise the count of listed players is used, so 3 entries
  // with maxplayers 16 give 3/16.
  std::string players = FindValue(info.values, "numplayers") != nullptr
                            ? value("numplayers")
                            : std::to_string(info.players.size());
  std::string summary = players + "/" + value("maxplayers") + " players on " + value("mapname");
  // The title is added only when sent, while a missing maxplayers or mapname shows as ?.
  if (FindValue(info.values, "maptitle") != nullptr) summary += " (" + value("maptitle") + ")";
  return summary;
}

}  // namespace hostdeck
