// The built hostdeck-cli, run as an operator runs it. For the tests of the
// program itself, which know where it was built (HOSTDECK_CLI_PROGRAM).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line.h"
#include "testing/run_program.h"

namespace hostdeck {

inline testing_support::ProgramRun Cli(const std::vector<std::string>& args) {
  return testing_support::RunProgram(HOSTDECK_CLI_PROGRAM, platform::JoinArguments(args));
}

inline void ExpectDone(const testing_support::ProgramRun& run) {
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.error, "");
}

}  // namespace hostdeck
