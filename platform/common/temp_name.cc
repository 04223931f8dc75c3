/*
 * Builds and recognizes temporary names of the form ".<target>.<six letters or digits>.tmp", so a
 * writer can create a file beside its target and later find its leftovers.
 */
#include "platform/common/temp_name.h"

#include <algorithm>
#include <random>

#include "platform/common/ascii.h"

namespace platform {
namespace {

constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kUniqueLength = 6;
constexpr std::string_view kEnd = ".tmp";

bool IsLetterOrDigit(char c) { return kLetters.find(c) != std::string_view::npos; }

}  // namespace

std::string NewTempName(std::string_view target_name) {
  // Seeded once per thread, so threads never share generator state.
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
  std::string name = "." + std::string(target_name) + ".";
  for (size_t i = 0; i < kUniqueLength; ++i) name += kLetters[pick(random)];
  return name + std::string(kEnd);
}

bool IsTempNameFor(std::string_view name, std::string_view target_name, bool ignore_case) {
  // Checking the exact length first keeps every substr below in range; target "a.ini" needs
  // 1+5+1+6+4 = 17 characters.
  if (name.size() != 1 + target_name.size() + 1 + kUniqueLength + kEnd.size()) return false;
  auto same = [ignore_case](std::string_view a, std::string_view b) {
    return ignore_case ? EqualsIgnoringCase(a, b) : a == b;
  };
  // The unique part starts after the leading dot, the target and its dot.
  std::string_view unique = name.substr(2 + target_name.size(), kUniqueLength);
  return name.front() == '.' && same(name.substr(1, target_name.size()), target_name) &&
         name[1 + target_name.size()] == '.' &&
         std::all_of(unique.begin(), unique.end(), IsLetterOrDigit) &&
         same(name.substr(name.size() - kEnd.size()), kEnd);
}

}  // namespace platform
