/*
 * Runs a table of test cases one after another. Each case gets a fresh CaseCheck that gathers
 * failure texts and a LogRecorder that captures what the engine logs. An exception that leaves a
 * case is turned into a failure. A passed case prints one line, while a failed one prints its
 * failures and its captured log. The results are tallied into CaseCounts.
 */
#include "host/case_runner.h"

#include <stdarg.h>
#include <stdio.h>

#include "host/library.h"
#include "host/log_recorder.h"

namespace engine_host {

// Returns true and records nothing when Holds. Otherwise it formats the message (cut at 511
// characters), appends it to the failures joined by "; ", and returns false.
bool CaseCheck::Expect(bool Holds, const char* Format, ...) {
  if (Holds) return true;
  char Text[512];
  va_list Args;
  va_start(Args, Format);
  vsnprintf(Text, sizeof(Text), Format, Args);
  va_end(Args);
  Text[sizeof(Text) - 1] = '\0';  // Microsoft's C runtime leaves a cut text unterminated
  if (failures_.Len() > 0) failures_ += "; ";
  failures_ += Text;
  return false;
}

void RunCases(const Case* cases, int32_t count, const char* folder, CaseCounts& counts) {
  for (int32_t i = 0; i < count; i++) {
    CaseCheck check;
    {
      // What the engine logs (failed assertions among it) is shown only
      // with a failure.
      LogRecorder log;
      try {
        cases[i].body(check, folder);
      } catch (const FEngineError& error) {
        check.Expect(false, "engine error: %s", error.what());
      } catch (...) {
        check.Expect(false, "an exception left the case");
      }
      if (check.passed()) {
        printf("ok: %s\n", cases[i].name);
        counts.passed++;
      } else {
        printf("FAILED: %s: %s\n", cases[i].name, check.failures());
        // The captured log goes out only here, after the failure line; the recorder's scope ends
        // right after.
        for (const FString& line : log.lines) printf("  log: %s\n", *line);
        counts.failed++;
      }
    }
    // Flushes after each case so every result line is out before the next case runs.
    fflush(stdout);
  }
}

FString LibraryIn(const char* folder, const char* stem) {
  return FString(folder) + "/" + LibraryFileName(stem);
}

}  // namespace engine_host
