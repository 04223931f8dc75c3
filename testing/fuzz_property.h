// What the fuzz targets share: a failed property aborts with its description,
// so that libFuzzer keeps the input as a finding, as it keeps a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace testing_support {

inline void FuzzProperty(bool holds, std::string_view property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(property.size()),
               property.data());
  std::abort();
}

}  // namespace testing_support
