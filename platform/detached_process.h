// DetachedProcess: a program of ours started to outlive this one, and talked
// to through its standard input and output until it has answered: it runs in
// a session of its own (POSIX) or with a hidden console of its own and out of
// our job where the system allows (Windows), so that nothing that ends this
// program or its terminal ends it. Its standard error is discarded.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/process.h"
#include "platform/status.h"

namespace platform {

class DetachedProcess {
 public:
  // Starts `executable` with the arguments of `arguments` (as StartProcess).
  // On failure *status says why and the result is null.
  static std::unique_ptr<DetachedProcess> Start(const std::string& executable,
                                                std::string_view arguments, Status* status);

  // Leaves it running.
  virtual ~DetachedProcess() = default;

  virtual const ProcessIdentity& identity() const = 0;
  // Writes `text` to its standard input, then closes that.
  virtual Status Tell(std::string_view text) = 0;
  // Reads its standard output until it closes it or ends: at most `limit`
  // bytes, waiting at most `wait` in all. Failed when it did not close it in
  // time (*answer is then what came).
  virtual Status ReadAnswer(std::chrono::milliseconds wait, size_t limit, std::string* answer) = 0;
};

// The program's side: its standard input read to the end, at most `limit`
// bytes, waiting at most `wait`.
Status ReadStandardInput(size_t limit, std::chrono::milliseconds wait, std::string* text);

// Writes `answer` to the program's standard output byte for byte, then points
// its standard input, output and error at nothing, so that whoever reads its
// output sees the answer and then its end.
void AnswerAndDetach(std::string_view answer);

}  // namespace platform
