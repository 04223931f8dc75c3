// ZARNDetect's configuration rewrite: for any bytes, cut into pieces of any
// sizes, the streamed rewrite gives what the rule gives when written out
// plainly below; so does the rewrite of a real file, which leaves nothing
// beside it.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install_tools/core/config_rewrite.h"
#include "testing/fuzz_property.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::FuzzProperty;

// The rule, one step after the other: lines end at CR LF or at a lone CR (a
// lone LF is an ordinary character); CR LF goes before every line; every
// "AllowDownloads=False" becomes "AllowDownloads=True", left to right; one CR
// LF ends the text.
std::string Reference(std::string_view text) {
  std::string buffer;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string_view::npos) end = text.size();
    buffer += "\r\n";
    buffer += text.substr(start, end - start);
    start = end + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  const std::string_view off = "AllowDownloads=False";
  std::string result;
  size_t done = 0;
  for (size_t match = buffer.find(off); match != std::string::npos;
       match = buffer.find(off, done)) {
    result += buffer.substr(done, match - done);
    result += "AllowDownloads=True";
    done = match + off.size();
  }
  result += buffer.substr(done);
  return result + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // Piece sizes come from the end of the input, the text is the rest; empty
  // pieces included.
  std::vector<size_t> sizes(input.ConsumeIntegralInRange<size_t>(1, 8));
  for (size_t& piece : sizes) piece = input.ConsumeIntegralInRange<size_t>(0, 600);
  const std::string text = input.ConsumeRemainingBytesAsString();
  const std::string expected = Reference(text);

  install_tools::ConfigRewriter rewriter;
  std::string streamed;
  std::string_view rest = text;
  for (size_t i = 0; !rest.empty() || i < sizes.size(); ++i) {
    size_t piece = sizes[i % sizes.size()];
    // Sizes that are all 0 would never reach the end.
    if (i >= sizes.size() && piece == 0) piece = rest.size();
    rewriter.Feed(rest.substr(0, piece), &streamed);
    rest.remove_prefix(std::min(piece, rest.size()));
  }
  rewriter.Finish(&streamed);
  FuzzProperty(streamed == expected, "the streamed rewrite gives what the rule gives");

  static testing_support::TempDir folder;
  const std::filesystem::path file = folder.path() / "ZARN.ini";
  testing_support::WriteFile(file, text);
  FuzzProperty(install_tools::RewriteConfigFile(file.string()).ok(),
               "a writable file is rewritten");
  FuzzProperty(testing_support::ReadFile(file) == expected,
               "the rewritten file holds what the rule gives");
  FuzzProperty(testing_support::EntriesIn(folder.path()) == 1, "nothing is left beside the file");
  return 0;
}
