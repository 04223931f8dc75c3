// The built hostdeck-cli, run as an operator runs it. For the tests of the
// program itself, which know where it was built (HOSTDECK_CLI_PROGRAM).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/test_support/sample_game.h"
#include "platform/command_line.h"
#include "testing/run_program.h"
#include "testing/udp_socket.h"

namespace hostdeck {

inline testing_support::ProgramRun Cli(const std::vector<std::string>& args) {
  return testing_support::RunProgram(HOSTDECK_CLI_PROGRAM, platform::JoinArguments(args));
}

inline void ExpectDone(const testing_support::ProgramRun& run) {
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.error, "");
}

// Through the program as an operator would: `game` as the game folder, a map,
// a free port of the test's own, and an administrator password of the
// operator's rather than one made.
inline void SetUpServerOf(const SampleGame& game) {
  ExpectDone(Cli({"path", game.folder()}));
  ExpectDone(Cli({"map", "FBI"}));
  ExpectDone(Cli({"set", "txtPort=" + std::to_string(testing_support::FreeUdpPort()),
                  "chkSavePasswords=1", "txtAdministratorPassword=boss"}));
}

}  // namespace hostdeck
