/*
 * Writes and reads a server record as KEY=VALUE lines in a fixed order, and reads, writes, removes
 * and moves record files. FormatServerRecord always writes pid, start and started. It adds the
 * owner lines only when owner.pid is set, ended and the ports only when non-empty or non-zero, and
 * puts command last. ParseServerRecord reads the same order back with TakeLine, which looks only
 * at the next line, so a reordered, renamed or misspelt line makes the text no record.
 * ReadServerRecord checks the file type before opening it and reads at most kLargestRecord + 1
 * bytes; WriteServerRecord goes through an atomic, owner-only writer.
 */
#include "launcher/core/server_record.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_reader.h"
#include "platform/files.h"

namespace hostdeck {
namespace {

bool ParseNumber(std::string_view text, std::int64_t* number) {
  // from_chars must use every byte. "x7" fails at once, "99999999999999999999" overflows int64 and
  // fails, and an empty text fails.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The next "KEY=" line's value when the text goes on with `key`; the text
// moves past the line.
std::optional<std::string_view> TakeLine(std::string_view* text, std::string_view key) {
  // The key must be followed directly by '=', so key "start" does not match a "started=" line. A
  // value is always a whole line that ends in '\n'.
  if (!text->starts_with(key) || !text->substr(key.size()).starts_with('=')) return std::nullopt;
  text->remove_prefix(key.size() + 1);
  size_t end = text->find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view value = text->substr(0, end);
  text->remove_prefix(end + 1);
  return value;
}

}  // namespace

// Example: pid 7, start "b/9", started 60, no owner, no ended and both ports 0 give
// "pid=7\nstart=b/9\nstarted=60\ncommand=cmd\n". The command line is written as it is, newlines
// included.
std::string FormatServerRecord(const ServerRecord& record) {
  std::string text = "pid=" + std::to_string(record.process.pid) +
                     "\nstart=" + record.process.start +
                     "\nstarted=" + std::to_string(record.started_at) + "\n";
  if (record.owner.pid != 0) {
    text +=
        "owner=" + std::to_string(record.owner.pid) + "\nowner_start=" + record.owner.start + "\n";
  }
  if (!record.ended.empty()) text += "ended=" + record.ended + "\n";
  if (record.game_port != 0) text += "game_port=" + std::to_string(record.game_port) + "\n";
  if (record.query_port != 0) text += "query_port=" + std::to_string(record.query_port) + "\n";
  return text + "command=" + record.command_line + "\n";
}

std::optional<ServerRecord> ParseServerRecord(std::string_view text) {
  ServerRecord record;
  std::optional<std::string_view> pid = TakeLine(&text, "pid");
  std::optional<std::string_view> start = TakeLine(&text, "start");
  std::optional<std::string_view> started = TakeLine(&text, "started");
  // pid 0 passes here; it is allowed only with an owner, which is checked below.
  if (!pid || !start || !started || !ParseNumber(*pid, &record.process.pid) ||
      record.process.pid < 0 || !ParseNumber(*started, &record.started_at)) {
    return std::nullopt;
  }
  record.process.start = *start;
  // An owner line needs an owner_start line right after it, a positive pid and a non-empty start.
  // An owner_start line with no owner line before it is not read here, so the command check then
  // refuses the text.
  if (std::optional<std::string_view> owner = TakeLine(&text, "owner")) {
    std::optional<std::string_view> owner_start = TakeLine(&text, "owner_start");
    if (!owner_start || !ParseNumber(*owner, &record.owner.pid) || record.owner.pid <= 0 ||
        owner_start->empty()) {
      return std::nullopt;
    }
    record.owner.start = *owner_start;
  }
  if (std::optional<std::string_view> ended = TakeLine(&text, "ended")) record.ended = *ended;
  for (auto [key, port] : {std::pair{"game_port", &record.game_port},
                            std::pair{"query_port", &record.query_port}}) {
    if (std::optional<std::string_view> value = TakeLine(&text, key)) {
      std::int64_t number = 0;
      // Only 1 to 65535 is accepted, so a port stored as 0 never appears as a line.
      if (!ParseNumber(*value, &number) || number < 1 || number > 65535) return std::nullopt;
      *port = static_cast<std::uint16_t>(number);
    }
  }
  // Only an owner's record is without a server, while it starts one.
  if (record.process.pid == 0 ? record.owner.pid == 0 : record.process.start.empty()) {
    return std::nullopt;
  }
  // The command line, last, is the rest: whatever it holds comes back.
  if (!text.starts_with("command=") || !text.ends_with('\n')) return std::nullopt;
  // 8 is the length of "command=" and the 9th byte is the final newline. Inner '=' and newlines
  // stay in the value.
  record.command_line = text.substr(8, text.size() - 9);
  return record;
}

std::string UtcTimeText(std::int64_t seconds_since_1970) {
  using namespace std::chrono;
  sys_seconds moment{seconds{seconds_since_1970}};
  // floor rounds down, so for a negative time the time of day stays within 0 to 24 h. Example:
  // 951825600 is 11016 days plus 43200 s, shown as 2000-02-29 12:00:00 UTC.
  sys_days day = floor<days>(moment);
  year_month_day date{day};
  hh_mm_ss time{moment - day};
  char text[64];
  std::snprintf(text, sizeof(text), "%04d-%02u-%02u %02lld:%02lld:%02lld UTC",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<long long>(time.hours().count()),
                static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()));
  return text;
}

platform::Status ReadServerRecord(const std::string& path, RecordRead* read) {
  *read = {};
  std::error_code error;
  // symlink_status does not follow links, so a symbolic link, like a pipe or a folder, counts as
  // "it is no file" and is never opened.
  std::filesystem::file_status file = std::filesystem::symlink_status(path, error);
  if (file.type() == std::filesystem::file_type::not_found) return platform::Status::Ok();
  read->kind = RecordRead::Kind::kDamaged;
  if (file.type() != std::filesystem::file_type::regular) {
    read->damage = "it is no file";
    return platform::Status::Ok();
  }
  platform::Status status;
  std::unique_ptr<platform::FileReader> reader = platform::FileReader::Open(path, &status);
  if (reader == nullptr) {
    // Replaced by something else in the meantime, or not ours to read.
    if (platform::FileExist(path)) return status;
    read->damage = "it is no file";
    return platform::Status::Ok();
  }
  std::string text;
  // One byte more than the limit is enough to tell a larger file apart. room shrinks as text
  // grows, so at most kLargestRecord + 1 bytes are read: a 64 KiB file parses, and one byte more
  // is damaged.
  std::vector<char> buffer(kLargestRecord + 1);
  for (;;) {
    size_t room = buffer.size() - text.size();
    size_t count = 0;
    status = reader->Read(std::span<char>(buffer.data(), room), &count);
    if (!status.ok()) return status;
    if (count == 0) break;
    text.append(buffer.data(), count);
    if (text.size() > kLargestRecord) {
      read->damage = "it is larger than a record can be";
      return platform::Status::Ok();
    }
  }
  std::optional<ServerRecord> record = ParseServerRecord(text);
  if (!record) {
    // The empty and non-empty cases differ only in the damage text.
    read->damage = text.empty() ? "it is empty" : "it is not a server record";
    return platform::Status::Ok();
  }
  read->kind = RecordRead::Kind::kRecord;
  read->record = std::move(*record);
  return platform::Status::Ok();
}

platform::Status WriteServerRecord(const std::string& path, const ServerRecord& record) {
  platform::Status status;
  std::unique_ptr<platform::AtomicFileWriter> writer = platform::AtomicFileWriter::Open(
      path, platform::AtomicFileWriter::Permissions::kOwnerOnly, &status);
  if (writer == nullptr) return status;
  status = writer->Append(FormatServerRecord(record));
  if (!status.ok()) return status;
  return writer->Commit();
}

platform::Status RemoveServerRecord(const std::string& path) {
  std::error_code error;
  // remove reports no error when nothing is there, so a missing record counts as removed.
  std::filesystem::remove(path, error);
  if (error) return platform::Status::Error("Cannot remove " + path + ": " + error.message());
  return platform::Status::Ok();
}

platform::Status MoveDamagedRecordAside(const std::string& path) {
  std::string aside = path + ".damaged";
  std::error_code error;
  // An earlier .damaged entry, even a folder, is cleared first. The rename runs only when that
  // clearing succeeded.
  std::filesystem::remove_all(aside, error);
  if (!error) std::filesystem::rename(path, aside, error);
  if (error) {
    return platform::Status::Error("Cannot move " + path + " aside to " + aside + ": " +
                                   error.message());
  }
  return platform::Status::Ok();
}

}  // namespace hostdeck
