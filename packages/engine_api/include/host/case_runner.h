// Tables of cases run without a test framework: the package case runner
// (packages/package_cases.cc) is built in every configuration, msvc32 among
// them, where neither GoogleTest nor the C++ standard library is at hand.
//
// A case is a name and a body; the body reports what it finds wrong to its
// CaseCheck and goes on. RunCases prints one line a case, "ok: <name>" or
// "FAILED: <name>: <what>", and counts them. An exception that leaves a
// body fails its case (an engine error with its text).
#pragma once

#include <stdint.h>

#include "core/core.h"

namespace engine_host {

class CaseCheck {
 public:
  // Records the failure described by the printf-style Format when Holds is
  // false; returns Holds.
  bool Expect(bool Holds, const char* Format, ...);
  bool passed() const { return failures_.Len() == 0; }
  // What failed, "; "-separated.
  const char* failures() const { return *failures_; }

 private:
  FString failures_;
};

// Body: runs the case against the libraries in Folder (the engine's and the
// packages').
struct Case {
  const char* name;
  void (*body)(CaseCheck& check, const char* folder);
};

struct CaseCounts {
  int32_t passed = 0;
  int32_t failed = 0;
};

template <int32_t N>
void RunCases(const Case (&cases)[N], const char* folder, CaseCounts& counts) {
  RunCases(cases, N, folder, counts);
}
void RunCases(const Case* cases, int32_t count, const char* folder, CaseCounts& counts);

// The path of the library `stem` in `folder`.
FString LibraryIn(const char* folder, const char* stem);

}  // namespace engine_host
