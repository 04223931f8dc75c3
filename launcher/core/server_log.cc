/*
 * Keeps a server's output in a log of bounded size with a bounded number of older ones. Begin
 * rotates before writing the launch's first line, so each launch starts a fresh file. Append cuts
 * output at the size limit and calls Rotate whenever the current file is full, so no file grows
 * beyond limits.size bytes.
 */
#include "launcher/core/server_log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace hostdeck {

std::unique_ptr<ServerLog> ServerLog::Begin(std::string path, const LogLimits& limits,
                                            std::string_view first_line, platform::Status* status) {
  std::unique_ptr<ServerLog> log(new ServerLog(std::move(path), limits));
  *status = log->Rotate();
  if (status->ok()) *status = log->Append(first_line);
  if (!status->ok()) return nullptr;
  return log;
}

platform::Status ServerLog::Rotate() {
  // Closed first, so the current file is no longer held open when it is renamed or removed.
  file_.reset();
  auto older = [this](int n) { return path_ + "." + std::to_string(n); };
  std::error_code error;
  if (limits_.keep == 0) {
    std::filesystem::remove(path_, error);
  } else {
    // Shifted from the oldest kept down, so no rename overwrites a log not yet moved. The rename
    // onto <path>.keep replaces it, which deletes what was older. With keep 2: .1 goes to .2, then
    // the current log to .1.
    for (int n = limits_.keep - 1; n >= 1 && !error; --n) {
      if (std::filesystem::exists(older(n), error)) {
        std::filesystem::rename(older(n), older(n + 1), error);
      }
    }
    if (!error && std::filesystem::exists(path_, error)) {
      std::filesystem::rename(path_, older(1), error);
    }
  }
  if (error)
    return platform::Status::Error("Cannot move the logs of " + path_ + " on: " + error.message());
  platform::Status status;
  file_ = platform::AppendingFile::Open(path_, &status);
  return status;
}

platform::Status ServerLog::Append(std::string_view output) {
  while (!output.empty()) {
    if (file_ == nullptr) return platform::Status::Error("Cannot write " + path_ + ".");
    // With size 10 and first line "d:\n", room is 7 and takes "0123456". The next pass finds room
    // 0 and rotates, and the following one fills the new log with 10 bytes.
    std::uint64_t room = limits_.size > file_->size() ? limits_.size - file_->size() : 0;
    if (room == 0) {
      platform::Status rotated = Rotate();
      if (!rotated.ok()) return rotated;
      continue;
    }
    std::string_view piece =
        output.substr(0, static_cast<size_t>(std::min<std::uint64_t>(room, output.size())));
    platform::Status written = file_->Append(piece);
    if (!written.ok()) return written;
    output.remove_prefix(piece.size());
  }
  return platform::Status::Ok();
}

}  // namespace hostdeck
