// Outcome: what an action of the core came to, for a front end to show and,
// for hostdeck-cli, to turn into its exit code: done, with what it reports;
// or why not, with the message that says it; and the warnings on the way.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "launcher/core/message.h"

namespace hostdeck {

struct Outcome {
  enum class Kind {
    kDone,
    kNotRunning,       // status, stop: no server of these settings runs
    kRefused,          // a check or the state refused it; nothing was changed
    kFailed,           // the system failed it; nothing was changed
    kSavedNotStarted,  // a launch saved the settings, but its server did not start
    kStartedNotSaved,  // a launch started its server, but the settings were not saved
    kNoAnswer,         // query: nothing answered in time
  };
  Kind kind = Kind::kDone;
  std::string report;             // what it says on its way or once done
  std::vector<Message> messages;  // warnings, then the refusal or failure, in order

  static Outcome Done(std::string report = {}) { return {Kind::kDone, std::move(report), {}}; }
  static Outcome Refused(Message message) { return {Kind::kRefused, {}, {std::move(message)}}; }
  static Outcome Failed(Message message) { return {Kind::kFailed, {}, {std::move(message)}}; }

  bool done() const { return kind == Kind::kDone; }
};

}  // namespace hostdeck
