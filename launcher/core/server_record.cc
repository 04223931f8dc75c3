#include "launcher/core/server_record.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "launcher/core/stored_settings.h"
#include "platform/atomic_file.h"
#include "platform/state_folder.h"

namespace hostdeck {
namespace {

constexpr std::string_view kKeys[] = {"pid=", "start=", "started=", "command="};

bool ParseNumber(std::string_view text, std::int64_t* number) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string FormatServerRecord(const ServerRecord& record) {
  return std::string(kKeys[0]) + std::to_string(record.process.pid) + "\n" + std::string(kKeys[1]) +
         record.process.start + "\n" + std::string(kKeys[2]) + std::to_string(record.started_at) +
         "\n" + std::string(kKeys[3]) + record.command_line + "\n";
}

std::optional<ServerRecord> ParseServerRecord(std::string_view text) {
  std::string_view values[std::size(kKeys)];
  for (size_t i = 0; i < std::size(kKeys); ++i) {
    if (!text.starts_with(kKeys[i])) return std::nullopt;
    text.remove_prefix(kKeys[i].size());
    // The command line, last, is the rest: whatever it holds comes back.
    size_t end = i + 1 < std::size(kKeys) ? text.find('\n') : text.size() - 1;
    if (text.empty() || end == std::string_view::npos || text[end] != '\n') return std::nullopt;
    values[i] = text.substr(0, end);
    text.remove_prefix(end + 1);
  }
  ServerRecord record;
  if (!ParseNumber(values[0], &record.process.pid) || record.process.pid <= 0 ||
      !ParseNumber(values[2], &record.started_at)) {
    return std::nullopt;
  }
  record.process.start = values[1];
  record.command_line = values[3];
  return record;
}

std::string UtcTimeText(std::int64_t seconds_since_1970) {
  using namespace std::chrono;
  sys_seconds moment{seconds{seconds_since_1970}};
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

std::string StateFile(std::string_view name, platform::Status* status) {
  std::string folder = platform::StateFolder(kApplication, status);
  if (!status->ok()) return {};
  return (std::filesystem::path(folder) / name).string();
}

platform::Status WriteServerRecord(const ServerRecord& record) {
  platform::Status status;
  std::string path = StateFile(kServerRecordFile, &status);
  if (!status.ok()) return status;
  std::unique_ptr<platform::AtomicFileWriter> writer = platform::AtomicFileWriter::Open(
      path, platform::AtomicFileWriter::Permissions::kOwnerOnly, &status);
  if (writer == nullptr) return status;
  status = writer->Append(FormatServerRecord(record));
  if (!status.ok()) return status;
  return writer->Commit();
}

platform::Status FindRecordedServer(RecordedServer* found) {
  *found = {};
  platform::Status status;
  std::string path = StateFile(kServerRecordFile, &status);
  if (!status.ok()) return status;
  std::error_code absent;
  if (!std::filesystem::exists(path, absent)) return platform::Status::Ok();
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) return platform::Status::Error("Cannot read " + path + ".");
  found->record = ParseServerRecord(text.str());
  if (!found->record) return platform::Status::Error(path + " is not a server record.");
  found->process = platform::RunningProcess::Open(found->record->process, &status);
  return status;
}

platform::Status RemoveServerRecord() {
  platform::Status status;
  std::string path = StateFile(kServerRecordFile, &status);
  if (!status.ok()) return status;
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error) return platform::Status::Error("Cannot remove " + path + ": " + error.message());
  return platform::Status::Ok();
}

}  // namespace hostdeck
