/*
 * Starts a program in its own session, with a pipe into its standard input, a pipe out of its
 * standard output and its errors sent to /dev/null, and lets the caller send it one message and
 * read its whole answer within a time and size limit. Tell closes the input after writing, so the
 * program sees the end of its input, and ReadAnswer reads until the output pipe reaches its end.
 * ReadToEnd, a poll-then-read loop run against a deadline, also serves ReadStandardInput.
 * AnswerAndDetach writes to standard output and then points descriptors 0, 1 and 2 at /dev/null.
 */
#include "platform/detached_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/posix/errno_status.h"
#include "platform/posix/handles.h"
#include "platform/posix/spawn.h"
#include "platform/posix/write_all.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero, so a deadline already passed makes poll return at once rather than get a
// negative timeout, which poll takes as waiting forever: a deadline 30 ms ago gives -30, then 0.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<long long>(left.count(), 0));
}

// Reads `fd` to its end into *text: at most `limit` bytes, until `deadline`.
Status ReadToEnd(int fd, size_t limit, Clock::time_point deadline, const std::string& what,
                 std::string* text) {
  char buffer[4096];
  for (;;) {
    pollfd readable = {.fd = fd, .events = POLLIN, .revents = 0};
    int ready = poll(&readable, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return ErrnoStatus("Cannot read " + what, errno);
    // Nothing readable before the deadline; whatever was read so far stays in *text.
    if (ready == 0) return Status::Error(what + " did not end in time.");
    ssize_t got = read(fd, buffer, sizeof(buffer));
    // EAGAIN, which a non-blocking descriptor gives when nothing is there, goes back to poll
    // instead of failing.
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return ErrnoStatus("Cannot read " + what, errno);
    // End of file: every writer has closed its end.
    if (got == 0) return Status::Ok();
    // Checked before the append, so *text never passes `limit`: with limit 10 and 8 bytes held, a
    // read of 4 fails and the 8 bytes stay.
    if (text->size() + static_cast<size_t>(got) > limit) {
      return Status::Error(what + " is longer than " + std::to_string(limit) + " bytes.");
    }
    text->append(buffer, static_cast<size_t>(got));
  }
}

class PosixDetachedProcess final : public DetachedProcess {
 public:
  PosixDetachedProcess(ProcessIdentity identity, FileDescriptor input, FileDescriptor output)
      : identity_(std::move(identity)), input_(std::move(input)), output_(std::move(output)) {}

  const ProcessIdentity& identity() const override { return identity_; }

  // The input is closed whether or not the write worked, so the program always sees the end of its
  // input after one Tell.
  Status Tell(std::string_view text) override {
    Status status =
        WriteAll(input_.Get(), text, "Cannot write to process " + std::to_string(identity_.pid));
    input_.Reset();
    return status;
  }

  Status ReadAnswer(std::chrono::milliseconds wait, size_t limit, std::string* answer) override {
    // On a failure the answer keeps the bytes read before it.
    answer->clear();
    return ReadToEnd(output_.Get(), limit, Clock::now() + wait,
                     "The output of process " + std::to_string(identity_.pid), answer);
  }

 private:
  ProcessIdentity identity_;
  FileDescriptor input_;
  FileDescriptor output_;
};

}  // namespace

std::unique_ptr<DetachedProcess> DetachedProcess::Start(const std::string& executable,
                                                        std::string_view arguments,
                                                        Status* status) {
  int input[2], output[2];
  // If the second pipe fails, the first pipe's ends close as their owners go out of scope.
  if (pipe2(input, O_CLOEXEC) != 0) {
    *status = ErrnoStatus("Cannot start " + executable, errno);
    return nullptr;
  }
  FileDescriptor input_read(input[0]), input_write(input[1]);
  if (pipe2(output, O_CLOEXEC) != 0) {
    *status = ErrnoStatus("Cannot start " + executable, errno);
    return nullptr;
  }
  FileDescriptor output_read(output[0]), output_write(output[1]);
  FileDescriptor nothing(open("/dev/null", O_WRONLY | O_CLOEXEC));
  pid_t pid;
  *status = Spawn(executable, arguments,
                  {.own_session = true,
                   .input = input_read.Get(),
                   .output = output_write.Get(),
                   .error = nothing.Get()},
                  &pid);
  // On a failed spawn every pipe end and /dev/null close with their owners.
  if (!status->ok()) return nullptr;
  ProcessIdentity identity;
  // One that has ended already answers nothing, which ReadAnswer says.
  if (!IdentifyProcess(pid, &identity).ok()) identity = {.pid = pid, .start = {}};
  // The parent's copies of the child's ends (input_read, output_write, nothing) close as Start
  // returns, so only the program holds the writing end of the output and ReadAnswer sees its end
  // once the program closes it or ends.
  return std::make_unique<PosixDetachedProcess>(std::move(identity), std::move(input_write),
                                                std::move(output_read));
}

Status ReadStandardInput(size_t limit, std::chrono::milliseconds wait, std::string* text) {
  text->clear();
  // Standard input is descriptor 0, read with the same deadline and size limit.
  return ReadToEnd(0, limit, Clock::now() + wait, "The standard input", text);
}

void AnswerAndDetach(std::string_view answer) {
  // A launch killed while it waited reads nothing; the run goes on without it.
  WriteAll(1, answer, "Cannot answer").IgnoreError();
  FileDescriptor nothing(open("/dev/null", O_RDWR | O_CLOEXEC));
  // If /dev/null cannot be opened, the standard streams stay as they are.
  if (!nothing) return;
  // Each dup2 closes whatever the stream held before, such as the pipe the answer went into.
  for (int stream : {0, 1, 2}) dup2(nothing.Get(), stream);
}

}  // namespace platform
