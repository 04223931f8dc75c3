// The record of a server that hostdeck-cli owns: kept in the state folder of
// its settings, written by its owner (the hostdeck-cli process that started it
// and waits for it) before the server runs and again at each change, so that
// "status", "stop" and "launch" find the owner and the server again at every
// moment, and never take another process that got one of their ids later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/status.h"

namespace hostdeck {

struct ServerRecord {
  // The server's first process, whose id is its process group's; pid 0
  // while the owner has none running (before the start, between restarts).
  platform::ProcessIdentity process;
  std::int64_t started_at = 0;  // seconds since 1970-01-01 00:00 UTC
  // The owner; pid 0 in a record that an earlier hostdeck-cli wrote for a
  // server it left running on its own.
  platform::ProcessIdentity owner;
  // How the owner's run ended, once it has (one line); empty before.
  std::string ended;
  // The server's game port, and where it answers queries; 0 where not known.
  std::uint16_t game_port = 0;
  std::uint16_t query_port = 0;
  std::string command_line;  // as shown, passwords masked

  bool operator==(const ServerRecord&) const = default;
};

// Lines of KEY=VALUE: pid, start, started, owner, owner_start, ended,
// game_port, query_port, then command, which is the rest of the text. Without the owner's lines it is the
// record an earlier hostdeck-cli wrote.
std::string FormatServerRecord(const ServerRecord& record);
// Nothing for a text that FormatServerRecord did not make (now or earlier).
std::optional<ServerRecord> ParseServerRecord(std::string_view text);

// "2024-05-01 12:00:00 UTC".
std::string UtcTimeText(std::int64_t seconds_since_1970);

// What a record file holds.
struct RecordRead {
  enum class Kind {
    kAbsent,   // no record: nothing was recorded, or it was forgotten
    kDamaged,  // something that is no record (why: damage); it names no process
    kRecord,
  };
  Kind kind = Kind::kAbsent;
  ServerRecord record;
  std::string damage;
};

// The largest record read; a larger file is damaged.
inline constexpr size_t kLargestRecord = 64 * 1024;

// Reads the record at `path` without waiting: a pipe, a folder or anything
// else that is no regular file is damaged at once, as is a file larger than
// kLargestRecord. Failed only when the file exists but cannot be read.
platform::Status ReadServerRecord(const std::string& path, RecordRead* read);

// Replaces the record at `path` as a whole, readable by the owner alone.
platform::Status WriteServerRecord(const std::string& path, const ServerRecord& record);

// Removes the record at `path`; done when there is none.
platform::Status RemoveServerRecord(const std::string& path);

// Moves a damaged record aside to `path` + ".damaged", replacing an earlier one.
platform::Status MoveDamagedRecordAside(const std::string& path);

}  // namespace hostdeck
