/*
 * Runs one server per folder under a separate owner process and answers "status" and "stop" from
 * the files it leaves there. The owner takes an exclusive lock and writes a record: its own
 * identity first, then the server's once the child exists. That child is let go only after the
 * record names it, and how the run ended is written when it stops. Readers reopen the recorded
 * processes to tell running, starting, ownerless and ended apart. Launcher and owner exchange
 * length-prefixed field texts: the run's settings go in, the owner's outcome comes back, and a
 * stop-request file carries the caller's grace to the owner. A detached owner pumps the server's
 * output and its own lines into a log through a pipe on a thread.
 */
#include "launcher/core/server_host.h"

#include <atomic>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <thread>
#include <vector>

#include "launcher/core/agones.h"
#include "launcher/core/event_hooks.h"
#include "launcher/core/service_notifier.h"
#include "launcher/core/stored_settings.h"
#include "platform/atomic_file.h"
#include "platform/child_process.h"
#include "platform/detached_process.h"
#include "platform/file_lock.h"
#include "platform/file_reader.h"
#include "platform/output_pipe.h"

namespace hostdeck {
namespace {

using namespace std::chrono_literals;

// Rounds the system clock down to whole seconds since its epoch; this is the unit stored as
// started_at and passed to UtcTimeText.
std::int64_t SecondsNow() {
  auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return now.time_since_epoch().count();
}

std::string InFolder(const std::string& folder, std::string_view name) {
  return (std::filesystem::path(folder) / name).string();
}

// Texts that the launcher and its owner hand each other: fields of
// "NAME LENGTH\n" and LENGTH bytes, then a line end, so that a value may hold
// anything.
class Fields {
 public:
  // The length counts bytes of the value, so the value may hold spaces and line ends. The name may
  // not, because Parse splits the header at the first space and first line end. Example:
  // Add("grace", "30") appends "grace 2\n30\n".
  Fields& Add(std::string_view name, std::string_view value) {
    text_ += std::string(name) + " " + std::to_string(value.size()) + "\n";
    text_ += value;
    text_ += '\n';
    return *this;
  }
  const std::string& text() const { return text_; }

  // The fields of `text` in their order; nothing when it is not such a text.
  static std::optional<std::vector<std::pair<std::string, std::string>>> Parse(
      std::string_view text) {
    // Each pass takes one field off the front, so an empty text yields an empty list rather than
    // nothing. Duplicate names are kept in order.
    std::vector<std::pair<std::string, std::string>> fields;
    while (!text.empty()) {
      size_t blank = text.find(' ');
      size_t end = text.find('\n');
      // The header needs a space before its line end; a value's own spaces never reach this check,
      // because each pass starts just after the previous value.
      if (blank == std::string_view::npos || end == std::string_view::npos || blank > end) {
        return std::nullopt;
      }
      size_t length = 0;
      std::string_view digits = text.substr(blank + 1, end - blank - 1);
      // The checks run in this order so the subtractions cannot underflow. The digits must be the
      // whole length text, the value must fit in what remains, and one more byte must follow it
      // and be a line end. For "grace 2\n30\n": blank=5, end=7, length=2, 3 bytes follow the
      // header, and text[10] is '\n'.
      auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
      if (error != std::errc() || stop != digits.data() + digits.size() ||
          length > text.size() - end - 1 || text.size() - end - 1 - length < 1 ||
          text[end + 1 + length] != '\n') {
        return std::nullopt;
      }
      fields.emplace_back(text.substr(0, blank), text.substr(end + 1, length));
      text.remove_prefix(end + 1 + length + 1);
    }
    return fields;
  }

 private:
  std::string text_;
};

// Succeeds only when the whole non-empty text is one number that fits in long long. A leading '-'
// is accepted by from_chars, so callers reject negatives themselves.
bool ParseCount(std::string_view text, long long* number) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// What "stop" asks of a particular owner: how long the server gets.
std::string FormatStopRequest(const platform::ProcessIdentity& owner, std::chrono::seconds grace) {
  // ParseStopRequest reads these three fields by position, not by name, so their order must stay
  // as written.
  return Fields()
      .Add("owner", std::to_string(owner.pid))
      .Add("owner_start", owner.start)
      .Add("grace", std::to_string(grace.count()))
      .text();
}

// The grace that a stop request asks of `owner`; nothing when the request
// names another owner or is none.
std::optional<std::chrono::seconds> ParseStopRequest(std::string_view text,
                                                     const platform::ProcessIdentity& owner) {
  // Both the pid and the start text must match the running owner. A request left for an earlier
  // owner that had the same pid is therefore ignored, and so is a negative or non-numeric grace.
  auto fields = Fields::Parse(text);
  if (!fields || fields->size() != 3) return std::nullopt;
  long long grace = 0;
  if ((*fields)[0].second != std::to_string(owner.pid) || (*fields)[1].second != owner.start ||
      !ParseCount((*fields)[2].second, &grace) || grace < 0) {
    return std::nullopt;
  }
  return std::chrono::seconds(grace);
}

// A small file read whole, or nothing when it cannot be (a pipe, too large).
std::optional<std::string> ReadSmallFile(const std::string& path) {
  platform::Status status;
  std::unique_ptr<platform::FileReader> reader = platform::FileReader::Open(path, &status);
  if (reader == nullptr) return std::nullopt;
  std::string text;
  // The whole file may not exceed the 4096-byte buffer size. A file of exactly 4096 bytes is read;
  // one byte more yields nothing, as does any read error.
  char buffer[4096];
  for (;;) {
    size_t count = 0;
    if (!reader->Read(buffer, &count).ok() || text.size() + count > sizeof(buffer)) {
      return std::nullopt;
    }
    if (count == 0) return text;
    text.append(buffer, count);
  }
}

// The text is appended and then committed, owner-only; the first step that fails returns its
// status, and Commit is not reached after a failed Append.
platform::Status WriteSmallFile(const std::string& path, std::string_view text) {
  platform::Status status;
  std::unique_ptr<platform::AtomicFileWriter> writer = platform::AtomicFileWriter::Open(
      path, platform::AtomicFileWriter::Permissions::kOwnerOnly, &status);
  if (writer == nullptr) return status;
  status = writer->Append(text);
  if (!status.ok()) return status;
  return writer->Commit();
}

Outcome FailedBy(const platform::Status& status) {
  return Outcome::Failed({status.message(), Icon::kCritical});
}

// Forgets the record of a run that has ended; a failure is a warning.
void Forget(const HostFiles& files, Outcome* outcome) {
  // An owner at work (it holds the owner lock) may have written a record of its
  // own since ours was read: the record is read again while no owner can be.
  platform::Status status;
  // TryTake gives nullptr while an owner holds the lock, and then nothing is removed. Otherwise
  // the lock is held until return, so the re-read and the removal see no owner writing.
  std::unique_ptr<platform::FileLock> no_owner =
      platform::FileLock::TryTake(files.OwnerLock(), &status);
  HostedServer now;
  // The record is removed only if the fresh read still finds it ended. A read that fails is
  // skipped without a message.
  if (no_owner == nullptr || !FindServer(files, &now).ok() ||
      now.state != HostedServer::State::kEnded) {
    return;
  }
  platform::Status removed = RemoveServerRecord(files.Record());
  if (!removed.ok()) outcome->messages.push_back({removed.message(), Icon::kWarning});
}

// What "status" and "stop" say of a server that does not run.
Outcome NotRunning(const HostFiles& files, const HostedServer& found) {
  Outcome outcome{
      .kind = Outcome::Kind::kNotRunning, .report = std::string(kNotRunningReport), .messages = {}};
  // A damaged record is only reported here. CheckNoServerRuns is what moves it aside.
  if (found.state == HostedServer::State::kDamaged) {
    outcome.messages.push_back(RecordDamaged(files.Record(), found.damage));
  } else if (found.state == HostedServer::State::kEnded) {
    // A pid of 0 means the record never named a server process, so the plain not-running report
    // stays.
    if (found.record.process.pid != 0) {
      outcome.report = EndedReport(UtcTimeText(found.record.started_at), found.record.process.pid);
    }
    Forget(files, &outcome);
  }
  return outcome;
}

// Asks a group whose owner is gone to end, gives it `grace`, then kills it.
Outcome StopOwnerless(const HostFiles& files, platform::ProcessGroup& group,
                      std::chrono::seconds grace) {
  Outcome outcome;
  platform::Status asked = group.AskToStop();
  // If asking fails, WaitForEnd is not reached and the group is killed at once without a grace.
  // The kill's own status is shown only if the group outlives kKillWait.
  if (asked.ok() && group.WaitForEnd(grace)) {
    outcome.report = kStoppedWhenAsked;
  } else {
    if (!asked.ok()) outcome.messages.push_back({asked.message(), Icon::kWarning});
    platform::Status killed = group.Kill();
    if (!group.WaitForEnd(kKillWait)) return Outcome::Failed(ServerNotStopped(killed.message()));
    outcome.report = StoppedForcibly(grace);
  }
  // Reached on either path once the group is gone, so the ended record does not linger.
  Forget(files, &outcome);
  return outcome;
}

// The output of a detached owner's server and the owner's own words, into the
// set's logs as they come. The owner's words go in whole lines between the
// server's pieces.
class LogPump {
 public:
  // thread_ is the last member, so everything Pump touches is built before the thread starts;
  // declaring it earlier would run Pump on unbuilt members.
  LogPump(std::unique_ptr<ServerLog> log, platform::OutputPipe& pipe)
      : log_(std::move(log)), pipe_(pipe), thread_([this] { Pump(); }) {}

  ~LogPump() {
    // Once no server writes any more: what is left in the pipe, within a bound,
    // since a process that left the server's group may still hold its end.
    pipe_.CloseWriting();
    deadline_.store(std::chrono::steady_clock::now() + 5s);
    thread_.join();
  }

  // After what the server wrote before it: the owner speaks of what has
  // happened to it.
  void AppendLine(std::string_view line) {
    // waiting_ is raised before taking the lock so Pump yields instead of taking it again;
    // std::mutex promises no order among waiters.
    ++waiting_;
    std::lock_guard<std::mutex> hold(mutex_);
    --waiting_;
    // Reads with no wait until a read yields nothing. Server output already in the pipe therefore
    // lands before this line.
    for (bool more = true; more;) more = PumpOnce(0ms);
    log_->Append(line).IgnoreError();  // the log is where it would be said
  }

 private:
  void Pump() {
    for (;;) {
      // The owner's line first: the lock is no queue.
      while (waiting_.load() > 0) std::this_thread::yield();
      std::lock_guard<std::mutex> hold(mutex_);
      // A read that yields nothing ends the thread only when the pipe has ended or the drain
      // deadline has passed.
      if (!PumpOnce(200ms) && (done_ || std::chrono::steady_clock::now() > deadline_.load())) {
        return;
      }
    }
  }

  // One read into the log, waiting at most `wait`; false when nothing came.
  // REQUIRES: mutex_ held, so that the owner's lines keep their place.
  bool PumpOnce(std::chrono::milliseconds wait) {
    // Once the pipe has ended, no further read is tried. done_ is read and written only under
    // mutex_.
    if (done_) return false;
    size_t count = 0;
    bool closed = false;
    platform::Status read = pipe_.Read(buffer_, wait, &count, &closed);
    // A full disk loses output, never holds the server up.
    if (count > 0) log_->Append(std::string_view(buffer_.data(), count)).IgnoreError();
    // A failed read counts as the end of the pipe, just as a closed one does.
    done_ = closed || !read.ok();
    return count > 0;
  }

  std::unique_ptr<ServerLog> log_;
  platform::OutputPipe& pipe_;
  std::mutex mutex_;
  std::atomic<int> waiting_{0};  // owner's lines waiting for the lock
  // Each read takes at most 64 KiB.
  std::vector<char> buffer_ = std::vector<char>(64 * 1024);
  bool done_ = false;  // the pipe has ended
  std::atomic<std::chrono::steady_clock::time_point> deadline_{
      std::chrono::steady_clock::time_point::max()};
  std::thread thread_;
};

// Whole lines written to it go into the log.
class LogLines final : public std::streambuf {
 public:
  explicit LogLines(LogPump& pump) : pump_(pump) {}

 protected:
  // The put area is never set, so every character written through the stream arrives here one at a
  // time. A line reaches the pump only when its '\n' arrives, and that newline is included. Text
  // after the last newline stays in line_.
  int overflow(int c) override {
    // EOF is answered with a non-EOF value, which the stream takes as success; nothing is stored.
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    line_ += static_cast<char>(c);
    if (c == '\n') {
      pump_.AppendLine(line_);
      line_.clear();
    }
    return c;
  }

 private:
  LogPump& pump_;
  std::string line_;
};

// Real time; a pause ends early on a stop request.
class RequestClock final : public RestartClock {
 public:
  explicit RequestClock(platform::StopRequests& requests) : requests_(requests) {}
  std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
  void Pause(std::chrono::seconds pause) override {
    auto deadline = Now() + pause;
    // Loops because WaitFor can return before the deadline. It stops early once a stop has been
    // asked. The millisecond cast truncates, so the final wait may be 0 ms.
    while (!requests_.asked() && Now() < deadline) {
      requests_.WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Now()));
    }
  }

 private:
  platform::StopRequests& requests_;
};

// The server as its owner runs it: each start recorded before it runs.
class OwnedServer final : public ForegroundServer {
 public:
  OwnedServer(const HostFiles& files, const OwnedRun& run, platform::StopRequests& requests,
              platform::OutputPipe* output, ServerRecord* record)
      : files_(files), run_(run), requests_(requests), output_(output), record_(*record) {}

  // A start: held, recorded, then let go. The record names no server after a
  // start that failed.
  platform::Status Start() {
    // Drops any child from a previous start before a new one, so StartAgain never holds two.
    child_.reset();
    platform::Status status;
    std::unique_ptr<platform::ChildProcess> child =
        platform::ChildProcess::Start(run_.executable, run_.arguments, output_, &status);
    // Per the class comment, the child is held when created and let go by Run. On each failure
    // Record rewrites the record with an empty process, so no reader finds a server that was never
    // let go.
    if (child == nullptr) return Record({}, status);
    // record_ refers to the owner's State record, so the identity and time written here are also
    // what Watch later writes with the ended text.
    record_.process = child->identity();
    record_.started_at = SecondsNow();
    status = WriteServerRecord(files_.Record(), record_);
    // Unrecorded, it must not run: the held child is killed when it goes.
    if (!status.ok()) return Record({}, status);
    status = child->Run();
    if (!status.ok()) return Record({}, status);
    child_ = std::move(child);
    return platform::Status::Ok();
  }

  std::optional<platform::ProcessEnd> WaitForEnd(std::chrono::milliseconds limit) override {
    // Requires a successful Start, since child_ is dereferenced. An already-ended child returns
    // without waiting; otherwise it waits up to `limit` on the stop requests with the child, then
    // checks again.
    if (std::optional<platform::ProcessEnd> end = child_->Ended()) return end;
    requests_.WaitFor(limit, child_.get());
    return child_->Ended();
  }
  std::int64_t pid() const override { return record_.process.pid; }
  bool stop_asked() const override { return requests_.asked(); }
  void PassOnStopRequest() override { requests_.PassOnTo(*child_); }
  void AskToStop() override {
    platform::Status asked = child_->AskToStop();
    asked.IgnoreError();  // the kill after the grace follows whatever came of it
  }
  // "stop" writes the grace it wants before asking. Example: a request naming this owner with
  // grace 10 yields 10 s and is removed. An unreadable file, or one naming another owner, yields
  // run_.grace and is left in place.
  std::chrono::seconds StopGrace() override {
    std::optional<std::string> text = ReadSmallFile(files_.StopRequest());
    if (!text) return run_.grace;
    std::optional<std::chrono::seconds> grace = ParseStopRequest(*text, record_.owner);
    if (grace) RemoveServerRecord(files_.StopRequest()).IgnoreError();  // read; "stop" tidies too
    return grace.value_or(run_.grace);
  }
  platform::Status KillGroup() override { return child_->KillGroup(); }
  platform::Status StartAgain() override { return Start(); }

 private:
  platform::Status Record(const platform::ProcessIdentity& process, platform::Status failure) {
    record_.process = process;
    WriteServerRecord(files_.Record(), record_).IgnoreError();  // the failure is what is told
    return failure;
  }

  const HostFiles& files_;
  const OwnedRun& run_;
  platform::StopRequests& requests_;
  platform::OutputPipe* output_;
  ServerRecord& record_;
  std::unique_ptr<platform::ChildProcess> child_;
};

// Asks the server that this owner runs, on 127.0.0.1.
class QueryProbe final : public ServerProbe {
 public:
  explicit QueryProbe(std::uint16_t port) : port_(port) {}
  // Only the port varies; the host is always kDefaultQueryHost.
  QueryResult Ask() override { return QueryServer(std::string(kDefaultQueryHost), port_); }

 private:
  std::uint16_t port_;
};

// What Agones is told of a watched run.
class AgonesListener final : public RunListener {
 public:
  AgonesListener(AgonesSdk& sdk, std::ostream& err) : reporter_(sdk, err) {}
  void Heard(const RunNews&) override {}
  // No answer leaves the player count empty, so the reporter gets only whether the server is hung.
  void Looked(const ServerInfo* answer, bool hung) override {
    std::optional<int> players;
    if (answer != nullptr) players = PlayerCount(*answer);
    reporter_.Looked(players, hung);
  }
  void Ended() override { reporter_.Ended(); }

 private:
  AgonesReporter reporter_;
};

}  // namespace

// All four paths are names inside `folder`; the lock and stop-request names are fixed here.
std::string HostFiles::Record() const { return InFolder(folder, kServerRecordFile); }
std::string HostFiles::Log() const { return InFolder(folder, kServerLogFile); }
std::string HostFiles::OwnerLock() const { return InFolder(folder, "owner.lock"); }
std::string HostFiles::StopRequest() const { return InFolder(folder, "stop.request"); }

// Resetting first means a failed read never leaves fields from an earlier call. An absent record
// returns Ok with that reset state.
platform::Status FindServer(const HostFiles& files, HostedServer* found) {
  *found = {};
  RecordRead read;
  platform::Status status = ReadServerRecord(files.Record(), &read);
  if (!status.ok()) return status;
  if (read.kind == RecordRead::Kind::kAbsent) return platform::Status::Ok();
  if (read.kind == RecordRead::Kind::kDamaged) {
    found->state = HostedServer::State::kDamaged;
    found->damage = read.damage;
    return platform::Status::Ok();
  }
  found->record = std::move(read.record);
  const ServerRecord& record = found->record;
  // An ended text means the owner has written its last word, so its pid is not reopened even if
  // another process now has it.
  if (record.owner.pid != 0 && record.ended.empty()) {
    // An error from Open fails the whole lookup. A null result with Ok status is taken to mean
    // that process is gone.
    found->owner = platform::RunningProcess::Open(record.owner, &status);
    if (!status.ok()) return status;
  }
  if (record.process.pid != 0) {
    found->group = platform::ProcessGroup::Open(record.process, &status);
    if (!status.ok()) return status;
  }
  using State = HostedServer::State;
  // Owner and group give kRunning; an owner alone gives kStarting, since the record names no live
  // server yet; a group alone gives kOwnerless; neither gives kEnded.
  if (found->owner != nullptr) {
    found->state = found->group != nullptr ? State::kRunning : State::kStarting;
  } else {
    found->state = found->group != nullptr ? State::kOwnerless : State::kEnded;
  }
  return platform::Status::Ok();
}

Outcome ServerStatus(const HostFiles& files) {
  HostedServer found;
  platform::Status status = FindServer(files, &found);
  if (!status.ok()) return FailedBy(status);
  const ServerRecord& record = found.record;
  std::string since = UtcTimeText(record.started_at);
  std::string report;
  switch (found.state) {
    // Only the running and ownerless states reach the query below; starting returns early and
    // everything else goes to NotRunning.
    case HostedServer::State::kRunning:
      report = RunningReport(since, record.process.pid, record.command_line);
      break;
    case HostedServer::State::kStarting:
      return Outcome::Done(StartingReport(record.owner.pid, record.command_line));
    case HostedServer::State::kOwnerless:
      report = OwnerlessReport(since, record.process.pid, record.command_line);
      break;
    default:
      return NotRunning(files, found);
  }
  // What the server itself says, where it is known where to ask.
  if (record.query_port != 0) {
    QueryResult answer = QueryServer(std::string(kDefaultQueryHost), record.query_port);
    report += '\n' + (answer.outcome == QueryOutcome::kAnswered
                          ? Answering(record.query_port, AnswerSummary(answer.info))
                          : NotAnswering(record.query_port, answer.reason));
  }
  return Outcome::Done(std::move(report));
}

Outcome StopServer(const HostFiles& files, std::chrono::seconds grace) {
  HostedServer found;
  platform::Status status = FindServer(files, &found);
  if (!status.ok()) return FailedBy(status);
  if (!found.runs()) return NotRunning(files, found);
  // With no owner, this caller stops the group itself.
  if (found.owner == nullptr) return StopOwnerless(files, *found.group, grace);

  // The owner stops it, giving it our grace, and records how that went.
  Outcome outcome;
  // A failed write is only a warning; the owner then falls back to its own grace.
  status = WriteSmallFile(files.StopRequest(), FormatStopRequest(found.record.owner, grace));
  if (!status.ok()) outcome.messages.push_back({status.message(), Icon::kWarning});
  platform::Status asked = found.owner->AskToStop();
  // The owner needs the grace, then its own kill wait, and 5 s more. For example, grace 30 s waits
  // 35 s plus kKillWait.
  std::chrono::seconds wait = grace + kKillWait + 5s;
  bool owner_ended = asked.ok() && found.owner->WaitForEnd(wait);
  // Removed whether or not the owner ended, so a later stop never finds this request.
  RemoveServerRecord(files.StopRequest()).IgnoreError();  // a later stop writes its own
  if (!owner_ended) {
    if (!asked.ok()) outcome.messages.push_back({asked.message(), Icon::kWarning});
    // The owner is killed only when it was not asked or did not end in time. Failing to see it end
    // within kKillWait fails the stop while keeping the messages gathered so far.
    platform::Status killed = found.owner->Kill();
    if (!found.owner->WaitForEnd(kKillWait)) {
      outcome.messages.push_back(ServerNotStopped(killed.message()));
      outcome.kind = Outcome::Kind::kFailed;
      return outcome;
    }
    outcome.report = OwnerKilled(found.record.owner.pid, wait);
  }
  // What is left: the owner's word, or a group that outlived it.
  HostedServer after;
  // The record is read again because the owner may have written its ended text or left a group
  // behind.
  status = FindServer(files, &after);
  if (!status.ok()) return FailedBy(status);
  if (after.group != nullptr) {
    // A killed owner has already used the caller's grace, so the leftover group gets none. Earlier
    // messages go first, and our report wins only if that stop succeeded.
    Outcome rest = StopOwnerless(files, *after.group, owner_ended ? grace : 0s);
    rest.messages.insert(rest.messages.begin(), outcome.messages.begin(), outcome.messages.end());
    if (!outcome.report.empty() && rest.done()) rest.report = outcome.report;
    return rest;
  }
  // The owner's word on how it went, unless it died first.
  if (outcome.report.empty()) {
    // An owner that ended on request normally leaves its ended text; a record without one gets the
    // plain stopped report.
    outcome.report =
        after.record.ended.empty() ? std::string(kStoppedWhenAsked) : after.record.ended;
  }
  Forget(files, &outcome);
  return outcome;
}

Outcome CheckNoServerRuns(const HostFiles& files) {
  HostedServer found;
  platform::Status status = FindServer(files, &found);
  if (!status.ok()) return FailedBy(status);
  Outcome outcome;
  // runs() covers the starting state too, which has no server pid yet and so gets its own refusal.
  if (found.runs()) {
    if (found.record.process.pid == 0)
      return Outcome::Refused(ServerBeingStarted(found.record.owner.pid));
    return Outcome::Refused(
        ServerStillRunning(UtcTimeText(found.record.started_at), found.record.process.pid));
  }
  if (found.state == HostedServer::State::kDamaged) {
    // A damaged record is moved aside so that a new record can be written in its place; failing to
    // move it refuses the start.
    status = MoveDamagedRecordAside(files.Record());
    if (!status.ok()) return FailedBy(status);
    outcome.messages.push_back(RecordMovedAside(files.Record(), found.damage));
  } else if (found.state == HostedServer::State::kEnded) {
    Forget(files, &outcome);
  }
  return outcome;
}

std::string FormatOwnedRun(const OwnedRun& run) {
  // ParseOwnedRun checks these 21 names by position, so any change here must be made there in the
  // same order.
  return Fields()
      .Add("executable", run.executable)
      .Add("arguments", run.arguments)
      .Add("command_line", run.shown_command_line)
      .Add("grace", std::to_string(run.grace.count()))
      .Add("restart", run.restart.on_failure ? "on-failure" : "no")
      .Add("max_failures", std::to_string(run.restart.max_failures))
      .Add("failure_window", std::to_string(run.restart.window.count()))
      .Add("detached", run.detached ? "1" : "0")
      .Add("log_size", std::to_string(run.log.size))
      .Add("log_keep", std::to_string(run.log.keep))
      .Add("watch", run.watch.enabled ? "1" : "0")
      .Add("query_interval", std::to_string(run.watch.interval.count()))
      .Add("start_grace", std::to_string(run.watch.start_grace.count()))
      .Add("hang_after", std::to_string(run.watch.hang_after.count()))
      .Add("game_port", std::to_string(run.game_port))
      .Add("query_port", std::to_string(run.query_port))
      .Add("agones_port", std::to_string(run.agones_port))
      .Add("watchdog", run.watchdog ? "1" : "0")
      .Add("on_event", run.on_event)
      .Add("instance", run.instance)
      .Add("notify_socket", run.notify_socket)
      .text();
}

std::optional<OwnedRun> ParseOwnedRun(std::string_view text) {
  auto fields = Fields::Parse(text);
  // The texts first, then the numbers, in FormatOwnedRun's order.
  constexpr std::string_view kNames[] = {
      "executable",     "arguments",  "command_line", "grace",      "restart",     "max_failures",
      "failure_window", "detached",   "log_size",     "log_keep",   "watch",       "query_interval",
      "start_grace",    "hang_after", "game_port",    "query_port", "agones_port", "watchdog",
      "on_event",       "instance",   "notify_socket"};
  // Indices 3 through 17 hold numbers, except 4, which holds "on-failure" or "no". 18 to 20 are
  // texts again.
  constexpr std::size_t kFirstNumber = 3, kRestart = 4, kFirstText = 18;
  if (!fields || fields->size() != std::size(kNames)) return std::nullopt;
  long long numbers[std::size(kNames)] = {};
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if ((*fields)[i].first != kNames[i]) return std::nullopt;
    // Numeric fields must parse whole and be non-negative; the others are taken as they come.
    if (i >= kFirstNumber && i != kRestart && i < kFirstText &&
        (!ParseCount((*fields)[i].second, &numbers[i]) || numbers[i] < 0)) {
      return std::nullopt;
    }
  }
  auto field = [&](size_t i) { return (*fields)[i].second; };
  OwnedRun run;
  run.executable = field(0);
  run.arguments = field(1);
  run.shown_command_line = field(2);
  run.grace = std::chrono::seconds(numbers[3]);
  if (field(4) != "on-failure" && field(4) != "no") return std::nullopt;
  run.restart.on_failure = field(4) == "on-failure";
  run.restart.max_failures = static_cast<int>(numbers[5]);
  run.restart.window = std::chrono::seconds(numbers[6]);
  run.detached = numbers[7] != 0;
  run.log.size = static_cast<std::uint64_t>(numbers[8]);
  run.log.keep = static_cast<int>(numbers[9]);
  run.watch.enabled = numbers[10] != 0;
  run.watch.interval = std::chrono::seconds(numbers[11]);
  run.watch.start_grace = std::chrono::seconds(numbers[12]);
  run.watch.hang_after = std::chrono::seconds(numbers[13]);
  // Ports above 65535 are refused rather than truncated by the cast.
  if (numbers[14] > 65535 || numbers[15] > 65535 || numbers[16] > 65535) return std::nullopt;
  run.game_port = static_cast<std::uint16_t>(numbers[14]);
  run.query_port = static_cast<std::uint16_t>(numbers[15]);
  run.agones_port = static_cast<std::uint16_t>(numbers[16]);
  run.watchdog = numbers[17] != 0;
  run.on_event = field(18);
  run.instance = field(19);
  run.notify_socket = field(20);
  // The log must be larger than the command line plus 64 bytes. For example, a 100-byte command
  // line needs a log_size of at least 165. Watching also needs a query port and an interval of at
  // least one second.
  if (run.executable.empty() || run.log.size <= run.shown_command_line.size() + 64 ||
      run.restart.max_failures < 1 || run.restart.window.count() < 1 ||
      (run.watch.enabled && (run.query_port == 0 || run.watch.interval.count() < 1))) {
    return std::nullopt;
  }
  return run;
}

std::string FormatOwnerAnswer(const Outcome& outcome) {
  Fields fields;
  fields.Add("kind", std::to_string(static_cast<int>(outcome.kind))).Add("report", outcome.report);
  for (const Message& message : outcome.messages) {
    // Any icon other than kWarning is sent as "critical", so ParseOwnerAnswer can only give back
    // those two.
    fields.Add(message.icon == Icon::kWarning ? "warning" : "critical", message.text);
  }
  return fields.text();
}

std::optional<Outcome> ParseOwnerAnswer(std::string_view text) {
  auto fields = Fields::Parse(text);
  long long kind = 0;
  // kind must be a number no greater than kStartedNotSaved's value. An empty answer parses to no
  // fields and is refused here.
  if (!fields || fields->size() < 2 || (*fields)[0].first != "kind" ||
      !ParseCount((*fields)[0].second, &kind) ||
      kind > static_cast<int>(Outcome::Kind::kStartedNotSaved) || (*fields)[1].first != "report") {
    return std::nullopt;
  }
  Outcome outcome{
      .kind = static_cast<Outcome::Kind>(kind), .report = (*fields)[1].second, .messages = {}};
  for (size_t i = 2; i < fields->size(); ++i) {
    const auto& [icon, message] = (*fields)[i];
    // Every field after "report" must be a message; any other name refuses the whole answer.
    if (icon != "warning" && icon != "critical") return std::nullopt;
    outcome.messages.push_back({message, icon == "warning" ? Icon::kWarning : Icon::kCritical});
  }
  return outcome;
}

// Members are destroyed in reverse order. The server goes first, then the pump, which closes the
// writing end and drains the pipe before the pipe goes. The lock goes last, so no other owner
// starts until all else is gone.
struct ServerOwner::State {
  State(const HostFiles& files_in, const OwnedRun& run_in, platform::StopRequests& requests_in)
      : files(files_in), run(run_in), requests(requests_in) {}

  HostFiles files;
  OwnedRun run;
  platform::StopRequests& requests;
  std::unique_ptr<platform::FileLock> lock;
  ServerRecord record;
  std::unique_ptr<platform::OutputPipe> pipe;
  std::unique_ptr<LogPump> pump;  // after the pipe: it closes the pipe's end for writing
  std::unique_ptr<OwnedServer> server;
};

ServerOwner::ServerOwner(std::unique_ptr<State> state) : state_(std::move(state)) {}
ServerOwner::~ServerOwner() = default;

std::unique_ptr<ServerOwner> ServerOwner::Start(const HostFiles& files, const OwnedRun& run,
                                                platform::StopRequests& requests,
                                                Outcome* outcome) {
  auto state = std::make_unique<State>(files, run, requests);
  platform::Status status;
  // A null lock with Ok status means another owner holds it; with an error status, the lock itself
  // could not be taken.
  state->lock = platform::FileLock::TryTake(files.OwnerLock(), &status);
  if (state->lock == nullptr) {
    *outcome = status.ok() ? Outcome::Refused(kAnotherOwner) : FailedBy(status);
    return nullptr;
  }
  // Held by none but us now: a group left by an owner that died is the one
  // thing still to rule out.
  *outcome = CheckNoServerRuns(files);
  if (!outcome->done()) return nullptr;

  ServerRecord& record = state->record;
  record.started_at = SecondsNow();
  record.command_line = run.shown_command_line;
  record.game_port = run.game_port;
  record.query_port = run.query_port;
  // The record first names only the owner, which readers see as starting until Start adds the
  // server.
  status = platform::IdentifyOwnProcess(&record.owner);
  if (status.ok()) status = WriteServerRecord(files.Record(), record);
  if (!status.ok()) {
    *outcome = FailedBy(status);
    return nullptr;
  }
  if (run.detached) {
    std::unique_ptr<ServerLog> log =
        ServerLog::Begin(files.Log(), run.log,
                         UtcTimeText(SecondsNow()) + ": " + run.shown_command_line + "\n", &status);
    // If the log cannot begin, status is already set, so no pipe or pump is made and the start
    // fails below.
    if (log != nullptr) state->pipe = platform::OutputPipe::Create(&status);
    if (status.ok()) state->pump = std::make_unique<LogPump>(std::move(log), *state->pipe);
  }
  if (status.ok()) {
    state->server = std::make_unique<OwnedServer>(state->files, state->run, requests,
                                                  state->pipe.get(), &record);
    status = state->server->Start();
  }
  if (!status.ok()) {
    // Every failure after the record was written removes it, leaving no trace of a start that did
    // not happen.
    RemoveServerRecord(files.Record()).IgnoreError();  // nothing runs
    *outcome = Outcome::Failed(ServerStartFailed(status.message()));
    return nullptr;
  }
  // The report carries the server pid as decimal text; ServerOwner is constructed only on success.
  outcome->report = std::to_string(record.process.pid);
  return std::unique_ptr<ServerOwner>(new ServerOwner(std::move(state)));
}

RunEnd ServerOwner::Watch(RestartClock* clock, std::ostream& out, std::ostream& err) {
  State& state = *state_;
  const OwnedRun& run = state.run;
  // A detached owner's words go into the log, between the server's lines.
  std::optional<LogLines> to_log;
  if (state.pump != nullptr) to_log.emplace(*state.pump);
  // When not detached, this stream gets a null buffer but is not used, because said and told point
  // at err and out.
  std::ostream log_stream(to_log ? &*to_log : nullptr);
  std::ostream& said = to_log ? log_stream : err;
  std::ostream& told = to_log ? log_stream : out;

  RunListeners listeners;
  std::optional<EventHooks> hooks;
  // The hooks, notifier and Agones objects live in optionals in this scope, so they outlive
  // RunInForeground and the Ended call.
  if (!run.on_event.empty()) listeners.Add(hooks.emplace(run.on_event, run.instance, said));
  std::optional<ServiceNotifier> notifier;
  if (!run.notify_socket.empty()) {
    listeners.Add(notifier.emplace(run.notify_socket, run.watchdog, said));
  }
  std::optional<AgonesSdk> agones;
  std::optional<AgonesListener> agones_listener;
  if (run.agones_port != 0)
    listeners.Add(agones_listener.emplace(agones.emplace(run.agones_port), said));
  QueryProbe probe(run.query_port);
  RunWatch watch{.policy = run.watch, .probe = &probe, .listener = &listeners, .out = &told};

  RequestClock real_clock(state.requests);
  RunEnd end =
      RunInForeground(*state.server, run.restart, clock ? *clock : real_clock, said, watch);
  listeners.Ended();
  // Writing the ended text makes FindServer stop reopening the owner. It also gives "stop" the
  // owner's word on how the run ended.
  state.record.ended = end.stopped.empty() ? EndedOnItsOwn(end.exit_status) : end.stopped;
  platform::Status status = WriteServerRecord(state.files.Record(), state.record);
  if (!status.ok()) said << "warning: " << status.message() << '\n';
  return end;
}

Outcome StartOwner(const std::string& owner_program, std::string_view owner_arguments,
                   const OwnedRun& run, std::chrono::milliseconds wait) {
  platform::Status status;
  std::unique_ptr<platform::DetachedProcess> owner =
      platform::DetachedProcess::Start(owner_program, owner_arguments, &status);
  if (owner == nullptr) return Outcome::Failed(ServerStartFailed(status.message()));
  // If Tell fails, answer stays empty and parses to nothing, so the outcome is OwnerSilent with
  // Tell's error message.
  status = owner->Tell(FormatOwnedRun(run));
  std::string answer;
  // The answer is read within `wait` and is limited to 64 KiB.
  if (status.ok()) status = owner->ReadAnswer(wait, 64 * 1024, &answer);
  std::optional<Outcome> told = ParseOwnerAnswer(answer);
  if (!told) {
    // "It ended without a word." is used only when reading succeeded but the text was not a valid
    // answer.
    return Outcome::Failed(
        OwnerSilent(wait, status.ok() ? "It ended without a word." : status.message()));
  }
  return *told;
}

}  // namespace hostdeck
