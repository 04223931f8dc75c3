// The main of a fuzz target built without libFuzzer, for the tests of every
// configuration (zarn_add_fuzz_target): runs the target's
// LLVMFuzzerTestOneInput on the empty input, as libFuzzer does first, then on
// every file named and every file of the folders named, in the order of their
// names. A broken property aborts (testing/fuzz_property.h), which fails the
// run; so does a folder without files, which would test nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// From a buffer of exactly the input's size, as libFuzzer gives it, so that
// the sanitizers see a read past its end.
void Run(const std::string& input) {
  auto copy = std::make_unique<uint8_t[]>(input.size());
  std::copy(input.begin(), input.end(), copy.get());
  LLVMFuzzerTestOneInput(copy.get(), input.size());
}

std::vector<fs::path> InputsOf(const fs::path& named) {
  if (!fs::is_directory(named)) return {named};
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(named)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER_OR_FILE...\n", argv[0]);
    return 2;
  }
  Run({});
  int runs = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<fs::path> inputs = InputsOf(argv[i]);
    if (inputs.empty()) {
      std::fprintf(stderr, "%s: no seeds\n", argv[i]);
      return 1;
    }
    for (const fs::path& input : inputs) {
      std::ifstream file(input, std::ios::binary);
      if (!file) {
        std::fprintf(stderr, "%s: cannot be read\n", input.string().c_str());
        return 1;
      }
      // Named before it runs: a broken property ends the program.
      std::fprintf(stderr, "%s\n", input.string().c_str());
      Run(std::string(std::istreambuf_iterator<char>(file), {}));
      ++runs;
    }
  }
  std::printf("%d seeds and the empty input: every property held\n", runs);
  return 0;
}
