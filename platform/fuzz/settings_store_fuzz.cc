// The POSIX settings store (one INI file per application) over any file
// content, with any names and values: reads, saves and refusals. A save is
// refused exactly when the rule says so and then changes nothing; a saved
// value reads back byte for byte under any case of its names, every other key
// keeps its value, and nothing is written anywhere but settings.ini in the
// application's own folder.
#include <fuzzer/FuzzedDataProvider.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/settings_store.h"
#include "testing/fuzz_property.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::SettingsStore;
using testing_support::FuzzProperty;

constexpr std::string_view kApp = "ZarnFuzz";

// Names as the store's readers and writers use them, and names the rule refuses.
constexpr std::string_view kNames[] = {
    "LaunchdeckByKestrin",
    "launchdeckbykestrin",
    "txtMap",
    "TXTMAP",
    "k",
    "K",
    "a b",
    "",
    ".",
    "..",
    " k",
    "k ",
    "k=",
    "[k]",
    "k/k",
    "k\\k",
    "k\t",
    "\x80",
};

// The rule the store documents, written out again: a name that is empty, "."
// or "..", begins or ends with a blank, or holds a control character, /, \,
// [, ] or = cannot be stored; nor can a value with a line break or a NUL.
bool Addressable(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.front() == ' ' || name.back() == ' ') {
    return false;
  }
  return std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("/\\[]=").find(c) != std::string_view::npos;
  });
}

bool Storable(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// A fresh config home for every input, inside a folder that nothing else may
// touch, so that a write outside it shows.
struct Sandbox {
  Sandbox() : config(root.path() / "config") { setenv("XDG_CONFIG_HOME", config.c_str(), 1); }
  testing_support::TempDir root;
  fs::path config;
};

// Every file and folder under the root with its content ("/" for a folder).
std::map<fs::path, std::string> Tree(const fs::path& root) {
  std::map<fs::path, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    tree[entry.path()] =
        entry.is_directory() ? std::string("/") : testing_support::ReadFile(entry.path());
  }
  return tree;
}

// Only <config>/<application>/settings.ini, never a leftover beside it.
void CheckOnlySettingsFiles(const Sandbox& sandbox) {
  for (const auto& [path, content] : Tree(sandbox.root.path())) {
    fs::path relative = path.lexically_relative(sandbox.config);
    auto parts = std::distance(relative.begin(), relative.end());
    bool allowed =
        !relative.empty() && *relative.begin() != ".." &&
        (parts == 1 ? content == "/" : parts == 2 && relative.filename() == "settings.ini");
    FuzzProperty(allowed, "nothing is written but settings.ini in the application's folder");
  }
}

struct Names {
  std::string section;
  std::string key;
};

// The names the file seems to hold, roughly as a reader of it would take
// them: enough to watch what a save does to the hand-written keys.
std::vector<Names> NamesIn(std::string_view content) {
  auto trim = [](std::string_view text) {
    size_t begin = std::min(text.find_first_not_of(" \t"), text.size());
    return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
  };
  std::vector<Names> names;
  std::string section;
  while (!content.empty() && names.size() < 32) {
    size_t end = std::min(content.find_first_of("\r\n"), content.size());
    std::string_view line = trim(content.substr(0, end));
    content.remove_prefix(std::min(end + 1, content.size()));
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      section = trim(line.substr(1, line.size() - 2));
    } else if (line.find('=') != std::string_view::npos) {
      names.push_back({section, std::string(trim(line.substr(0, line.find('='))))});
    }
  }
  return names;
}

std::string ConsumeName(FuzzedDataProvider& input) {
  if (input.ConsumeBool()) return std::string(input.PickValueInArray(kNames));
  return input.ConsumeRandomLengthString(16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Sandbox sandbox;
  fs::remove_all(sandbox.config);
  fs::create_directories(sandbox.config / kApp);

  FuzzedDataProvider input(data, size);
  const std::string content = input.ConsumeRandomLengthString(2048);
  testing_support::WriteFile(sandbox.config / kApp / "settings.ini", content);
  const bool file_readable = content.find('\0') == std::string::npos;
  const std::string app = input.ConsumeBool() ? std::string(kApp) : ConsumeName(input);
  const bool readable = Addressable(app) && (Folded(app) != Folded(kApp) || file_readable);

  std::unique_ptr<SettingsStore> store = SettingsStore::ForCurrentUser();
  std::vector<Names> watched = NamesIn(content);
  auto read = [&](const Names& names) {
    return store->Read(app, names.section, names.key, "\x01(absent)");
  };
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
      case 0: {
        Names names{ConsumeName(input), ConsumeName(input)};
        read(names);
        watched.push_back(std::move(names));
        break;
      }
      case 1:
        FuzzProperty(store->CheckReadable(app).ok() == readable,
                     "settings are readable unless the file holds a NUL or the name is refused");
        break;
      case 2: {
        std::vector<std::pair<Names, std::string>> values;
        bool storable = readable;
        for (int n = input.ConsumeIntegralInRange(1, 3); n > 0; --n) {
          Names names{ConsumeName(input), ConsumeName(input)};
          std::string value = input.ConsumeRandomLengthString(64);
          storable =
              storable && Addressable(names.section) && Addressable(names.key) && Storable(value);
          watched.push_back(names);
          values.emplace_back(std::move(names), std::move(value));
        }
        std::vector<SettingsStore::Entry> entries;
        for (const auto& [names, value] : values)
          entries.push_back({names.section, names.key, value});
        std::vector<std::string> before;
        for (const Names& names : watched) before.push_back(read(names));
        const auto tree_before = Tree(sandbox.root.path());

        const bool saved = store->WriteAll(app, entries).ok();
        FuzzProperty(saved == storable,
                     "a save is refused exactly when a name or value cannot be stored or the "
                     "stored settings cannot be read");
        if (!saved) {
          FuzzProperty(Tree(sandbox.root.path()) == tree_before, "a refused save changes nothing");
          break;
        }
        for (size_t i = 0; i < watched.size(); ++i) {
          // The last entry of the save for the same names, whatever their case, wins.
          std::string expected = before[i];
          for (const auto& [names, value] : values) {
            if (Folded(names.section) == Folded(watched[i].section) &&
                Folded(names.key) == Folded(watched[i].key)) {
              expected = value;
            }
          }
          FuzzProperty(read(watched[i]) == expected,
                       "saved values read back byte for byte and every other key keeps its value");
        }
        break;
      }
    }
    CheckOnlySettingsFiles(sandbox);
  }
  return 0;
}
