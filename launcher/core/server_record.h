// The record of the server that "hostdeck-cli launch" started and left
// running: kept per user in the state folder, so that "status" and "stop" find
// that very process again (never another one that got its id later).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/running_process.h"
#include "platform/status.h"

namespace hostdeck {

// In the state folder (platform::StateFolder(kApplication)).
inline constexpr std::string_view kServerRecordFile = "server.record";
inline constexpr std::string_view kServerLogFile = "server.log";

struct ServerRecord {
  platform::ProcessIdentity process;
  std::int64_t started_at = 0;  // seconds since 1970-01-01 00:00 UTC
  std::string command_line;     // as shown, passwords masked

  bool operator==(const ServerRecord&) const = default;
};

// Lines of KEY=VALUE: pid, start, started, command (the rest of the text).
std::string FormatServerRecord(const ServerRecord& record);
// Nothing for a text that FormatServerRecord did not make.
std::optional<ServerRecord> ParseServerRecord(std::string_view text);

// "2024-05-01 12:00:00 UTC".
std::string UtcTimeText(std::int64_t seconds_since_1970);

// The path of a file in the state folder, the folder made when absent.
std::string StateFile(std::string_view name, platform::Status* status);

// Replaces the record as a whole, readable by the owner alone.
platform::Status WriteServerRecord(const ServerRecord& record);

// What is known of the recorded server.
struct RecordedServer {
  std::optional<ServerRecord> record;  // nothing when none was recorded
  // The recorded process itself while it runs; null when it has ended or its
  // id belongs to another process now.
  std::unique_ptr<platform::RunningProcess> process;
};
// Failed when the state folder or the record cannot be read, or the system
// cannot tell whether the process runs.
platform::Status FindRecordedServer(RecordedServer* found);

// Forgets the record, so that nothing is taken for the ended server.
platform::Status RemoveServerRecord();

}  // namespace hostdeck
