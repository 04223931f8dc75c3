/*
 * Hands the arguments after the program name, the current user's settings store, this program's
 * folder and its own path to RunHostdeckCli, whose return value becomes the exit code.
 */
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "launcher/cli/hostdeck_cli.h"
#include "platform/own_folder.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<platform::SettingsStore> store = platform::SettingsStore::ForCurrentUser();
  hostdeck::CliEnvironment environment{.store = *store,
                                       .own_folder = platform::OwnFolder(),
                                       .owner_program = platform::OwnProgram()};
  return hostdeck::RunHostdeckCli(args, environment, std::cout, std::cerr);
}
