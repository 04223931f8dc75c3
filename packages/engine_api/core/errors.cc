/*
 * Engine error reporting. Assertion and formatted failures are written to GLog and then thrown as
 * FEngineError, so those calls never return normally. The unwind functions keep a separate,
 * growing text of context entries.
 */
#include "core/errors.h"

#include <stdarg.h>
#include <stdio.h>

#include "core/output_device.h"
#include "core/strings.h"
#include "core/text_format.h"

namespace {
FString& UnwindHistory() {
  static FString* History = new FString;  // never destroyed, like the name table
  return *History;
}
}  // namespace

// The text is cut to fit the error's fixed buffer.
FEngineError::FEngineError(const char* InText) { appStrncpy(Text, InText, sizeof(Text)); }

void appFailAssert(const char* Expression, const char* File, int Line) {
  char Text[sizeof(FEngineError)];
  snprintf(Text, sizeof(Text), "Assertion failed: %s [File:%s] [Line: %d]", Expression, File, Line);
  Text[sizeof(Text) - 1] = '\0';  // Microsoft's C runtime leaves a cut text unterminated
  GLog->Serialize(Text);
  throw FEngineError(Text);
}

void appErrorf(const char* Format, ...) {
  va_list Args;
  va_start(Args, Format);
  const FString Text = FormatTextV(Format, Args);
  va_end(Args);
  GLog->Serialize(*Text);
  throw FEngineError(*Text);
}

void appUnwindf(const char* Format, ...) {
  va_list Args;
  va_start(Args, Format);
  const FString Entry = FormatTextV(Format, Args);
  va_end(Args);
  FString& History = UnwindHistory();
  // Entries are joined with " <- ": "A" then "B" reads "A <- B".
  if (History.Len() > 0) History += " <- ";
  History += Entry;
}

const char* appUnwindHistory() { return *UnwindHistory(); }

void appClearUnwind() { UnwindHistory() = ""; }
