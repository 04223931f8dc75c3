#include "testing/temp_dir.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace testing_support {

TempDir::TempDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (;;) {
    path_ = std::filesystem::temp_directory_path() / ("zarn-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

namespace {

// One pass over the tree, deepest entries first, each removed once whatever
// the others do.
void RemoveWhatCanBeRemoved(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
    entries.push_back(entry.path());
  }
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    std::filesystem::remove(*entry, ignored);
  }
  std::filesystem::remove(folder, ignored);
}

}  // namespace

// A file that another process still holds (a server a test started, just
// ending) stays listed under Wine while it is deleted, and remove_all would go
// round it until that process lets go, for ever if it never does. So each
// pass removes what it can, and the passes end after a while.
TempDir::~TempDir() {
  std::error_code ignored;
  // Read-only entries that a test made must not keep the folder alive.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    RemoveWhatCanBeRemoved(path_);
    if (!std::filesystem::exists(path_, ignored)) return;
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "left %s behind: something still holds it\n", path_.string().c_str());
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::vector<std::string> InstallationFolders() {
#ifdef _WIN32
  return {"\\ZARN", "\\Program Files\\Halvane\\ZARN",
          "\\Games  2\\Kestrin's ZARN & co;%PATH% (1.4)"};
#else
  return {"/ZARN", "/Program Files/Halvane/ZARN", "/Games  2/Kestrin's ZARN & co;$HOME (1.4)",
          "/My \"Games\"/ZARN", "/a\\\"/ZARN\\\\\" \t/Gr\xfcn"};
#endif
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string ReadText(const std::filesystem::path& path) {
  std::string text = ReadFile(path);
  std::erase(text, '\r');
  return text;
}

size_t EntriesIn(const std::filesystem::path& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Wine renames a file while still holding it without read sharing, so a file
// can show under its name a moment before it can be opened.
bool WaitForFile(const std::filesystem::path& path, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!std::ifstream(path, std::ios::binary).is_open()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void InstallRecordArgs(const std::filesystem::path& path, const std::filesystem::path& stand_in) {
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(stand_in, path, std::filesystem::copy_options::overwrite_existing);
}

std::string RecordedArgs(const std::filesystem::path& path, std::chrono::milliseconds limit) {
  std::filesystem::path record = path.string() + ".args";
  return WaitForFile(record, limit) ? ReadFile(record) : "(not started)";
}

}  // namespace testing_support
