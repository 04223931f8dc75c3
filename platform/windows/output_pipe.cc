/*
 * Implements the output pipe on Windows with a uniquely named inbound pipe. Create opens the
 * reading end overlapped, the writing end as an inheritable client handle for a child, and a
 * manual-reset event for waits. Read keeps at most one overlapped read into a 64 KiB piece
 * outstanding, waits for it up to the caller's limit, and keeps any surplus in `left_` for later
 * calls. Once every writing end is closed, which takes CloseWriting here and the exit of children
 * holding copies, reads end as closed.
 */
#include "platform/output_pipe.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "platform/windows/child_process_windows.h"
#include "platform/windows/handles.h"
#include "platform/windows/win_status.h"

namespace platform {
namespace {

// A named pipe, so that our end can wait with a time limit (an anonymous
// pipe cannot); servers write into an ordinary handle of its other end.
class WindowsOutputPipe final : public OutputPipe {
 public:
  WindowsOutputPipe(KernelHandle reading, KernelHandle writing, KernelHandle event)
      : reading_(std::move(reading)), writing_(std::move(writing)), event_(std::move(event)) {
    // The read completes by signalling this event, which Read waits on with its time limit.
    overlapped_.hEvent = event_.Get();
  }

  // An outstanding read still points the kernel at `piece_` and `overlapped_`, so it is cancelled
  // and waited out before they are freed.
  ~WindowsOutputPipe() override {
    if (pending_) {
      CancelIo(reading_.Get());
      DWORD ignored = 0;
      GetOverlappedResult(reading_.Get(), &overlapped_, &ignored, TRUE);
    }
  }

  // A return of Ok with `count` 0 and `closed` false means no data arrived within `wait`; the read
  // stays outstanding for the next call.
  Status Read(std::span<char> buffer, std::chrono::milliseconds wait, size_t* count,
              bool* closed) override {
    *count = 0;
    *closed = false;
    // Bytes left from an earlier read are handed out before any new read starts.
    if (!left_.empty()) return TakeLeft(buffer, count);
    if (!pending_) {
      // The event is manual-reset, so a signal left from the last read would otherwise end the
      // wait at once.
      ResetEvent(event_.Get());
      if (ReadFile(reading_.Get(), piece_.data(), static_cast<DWORD>(piece_.size()), nullptr,
                   &overlapped_)) {
        pending_ = true;  // done at once; collected below
      } else if (GetLastError() == ERROR_IO_PENDING) {
        pending_ = true;
      } else {
        return Finished(GetLastError(), closed);
      }
    }
    // Anything but a signal, whether a timeout or a failed wait, leaves `pending_` set and returns
    // Ok with nothing read.
    if (WaitForSingleObject(event_.Get(), static_cast<DWORD>(wait.count())) != WAIT_OBJECT_0) {
      return Status::Ok();  // still pending; the next call waits on
    }
    DWORD got = 0;
    pending_ = false;
    // The event is already signalled, so this does not block.
    if (!GetOverlappedResult(reading_.Get(), &overlapped_, &got, FALSE)) {
      return Finished(GetLastError(), closed);
    }
    // The caller's buffer may be smaller than a piece; the rest waits in `left_`.
    left_.assign(piece_.begin(), piece_.begin() + got);
    return TakeLeft(buffer, count);
  }

  void CloseWriting() override { writing_.Reset(); }

  HANDLE writing() const { return writing_.Get(); }

 private:
  // Copies what fits and keeps the rest; for example, a 10-byte buffer and 25 bytes left copy 10
  // and keep 15.
  Status TakeLeft(std::span<char> buffer, size_t* count) {
    size_t taken = std::min(buffer.size(), left_.size());
    std::memcpy(buffer.data(), left_.data(), taken);
    left_.erase(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(taken));
    *count = taken;
    return Status::Ok();
  }

  // ERROR_BROKEN_PIPE means every writing end is closed, which is the normal end of output rather
  // than an error.
  Status Finished(DWORD error, bool* closed) {
    if (error == ERROR_BROKEN_PIPE) {
      *closed = true;
      return Status::Ok();
    }
    return WindowsErrorStatus("Cannot read the server's output", error);
  }

  KernelHandle reading_;
  KernelHandle writing_;
  KernelHandle event_;
  OVERLAPPED overlapped_ = {};
  bool pending_ = false;
  // Room for one overlapped read.
  std::vector<char> piece_ = std::vector<char>(64 * 1024);
  std::vector<char> left_;
};

// The process id and a counter make each name distinct within the process;
// FILE_FLAG_FIRST_PIPE_INSTANCE makes Create fail rather than join an existing pipe of the same
// name.
std::string NewPipeName() {
  static std::atomic<unsigned> made{0};
  return "\\\\.\\pipe\\hostdeck-output-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(made.fetch_add(1));
}

}  // namespace

// Only valid for pipes made by Create here, since the cast assumes that type.
HANDLE WritingEndOf(OutputPipe& pipe) { return static_cast<WindowsOutputPipe&>(pipe).writing(); }

std::unique_ptr<OutputPipe> OutputPipe::Create(Status* status) {
  std::string name = NewPipeName();
  // One instance, no outbound buffer and a 1 MiB inbound buffer.
  KernelHandle reading(CreateNamedPipeA(
      name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 1 << 20,
      0, nullptr));
  if (!reading) {
    *status = WindowsErrorStatus("Cannot make a pipe for the server's output", GetLastError());
    return nullptr;
  }
  SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
  // Opening the name as a client connects the pipe; the inheritable attributes let a child started
  // with inheritance write to it.
  KernelHandle writing(CreateFileA(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  KernelHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  // Handles already made are closed by their KernelHandle owners on this early return.
  if (!writing || !event) {
    *status = WindowsErrorStatus("Cannot make a pipe for the server's output", GetLastError());
    return nullptr;
  }
  *status = Status::Ok();
  return std::make_unique<WindowsOutputPipe>(std::move(reading), std::move(writing),
                                             std::move(event));
}

}  // namespace platform
