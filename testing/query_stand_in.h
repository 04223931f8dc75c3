// The record_args stand-in started to answer GameSpy v1 queries as the game's
// server does, on a free UDP port of this machine, following a plan (see
// record_args.cc); ended at destruction, and by itself a minute after its start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/child_process.h"
#include "testing/temp_dir.h"

namespace testing_support {

class QueryStandIn {
 public:
  // `plan`: the words of its plan line, which start answering with "query=0",
  // such as "player=Alice,3,40,0 answers=reversed query=0".
  explicit QueryStandIn(const std::string& plan);
  ~QueryStandIn();
  QueryStandIn(const QueryStandIn&) = delete;
  QueryStandIn& operator=(const QueryStandIn&) = delete;

  // The port it answers on; 0 when it did not start answering (the reason is
  // in error()).
  std::uint16_t port() const { return port_; }
  const std::string& error() const { return error_; }

 private:
  TempDir dir_;
  std::unique_ptr<platform::ChildProcess> process_;
  std::uint16_t port_ = 0;
  std::string error_;
};

}  // namespace testing_support
