// The Windows command line: any argument vector comes back unchanged from
// splitting what JoinArguments wrote, also behind a program token; any text
// splits, and its arguments after the program token are its end.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "platform/command_line.h"
#include "testing/fuzz_property.h"

using testing_support::FuzzProperty;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> split = platform::SplitArguments(text);
  FuzzProperty(platform::SplitArguments(platform::JoinArguments(split)) == split,
               "split(join(split(text))) == split(text)");
  // The ZARN launcher passes on what follows its own program token.
  const std::string_view own_arguments = platform::ArgumentsOf(text);
  FuzzProperty(text.ends_with(own_arguments) && !own_arguments.starts_with(' ') &&
                   !own_arguments.starts_with('\t'),
               "the arguments of a command line are its end, without leading blanks");

  // The same bytes read as a program and an argument vector, each a string
  // ended by a backslash and another character (FuzzedDataProvider's rule).
  FuzzedDataProvider input(data, size);
  std::string program = input.ConsumeRandomLengthString();
  std::erase(program, '"');  // a Windows path holds none
  std::vector<std::string> args;
  while (input.remaining_bytes() > 0) args.push_back(input.ConsumeRandomLengthString());
  const std::string joined = platform::JoinArguments(args);
  FuzzProperty(platform::SplitArguments(joined) == args, "split(join(args)) == args");
  FuzzProperty(platform::ArgumentsOf(platform::CommandLineOf(program, joined)) == joined,
               "the arguments of a program's command line are the text given to it");
  return 0;
}
