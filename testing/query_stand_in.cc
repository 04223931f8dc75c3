#include "testing/query_stand_in.h"

#include <charconv>

namespace testing_support {

QueryStandIn::QueryStandIn(const std::string& plan) {
  std::string program = (dir_.path() / "server.exe").string();
  InstallRecordArgs(program);
  WriteFile(program + ".plan", plan + " sleep=60000\n");
  platform::Status status;
  process_ = platform::ChildProcess::Start(program, "", nullptr, &status);
  if (process_ != nullptr) status = process_->Run();
  if (!status.ok()) {
    error_ = status.message();
    return;
  }
  std::string port_file = program + ".query-port";
  // The port file appears only once it answers queries.
  if (!WaitForFile(port_file)) {
    error_ = "the stand-in did not start answering queries";
    return;
  }
  std::string text = ReadFile(port_file);
  // A malformed port file leaves port_ at 0, as from_chars writes nothing on failure.
  std::from_chars(text.data(), text.data() + text.size(), port_);
}

// The child process's end kills it.
QueryStandIn::~QueryStandIn() = default;

}  // namespace testing_support
