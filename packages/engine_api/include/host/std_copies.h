// Copies of engine lists into the C++ standard library's, for the tests and
// programs that are built with it (GoogleTest's matchers take these).
#pragma once

#include <string>
#include <vector>

#include "core/core.h"

namespace engine_host {

template <typename T>
std::vector<T> ToVector(const TArray<T>& list) {
  return std::vector<T>(list.begin(), list.end());
}

inline std::vector<std::string> ToStrings(const TArray<FString>& list) {
  std::vector<std::string> texts;
  for (const FString& text : list) texts.emplace_back(*text);
  return texts;
}

}  // namespace engine_host
