/*
 * GLog writes each line to stderr with a "Log: " prefix. GError throws the line as an
 * FEngineError, so a fatal report unwinds to a caller. Logf formats printf-style, then hands the
 * text to Serialize.
 */
#include "core/output_device.h"

#include <stdarg.h>
#include <stdio.h>

#include "core/errors.h"
#include "core/text_format.h"

namespace {

class FOutputDeviceStderr : public FOutputDevice {
 public:
  void Serialize(const char* Line) override { fprintf(stderr, "Log: %s\n", Line); }
};

class FOutputDeviceFatal : public FOutputDevice {
 public:
  void Serialize(const char* Line) override { throw FEngineError(Line); }
};

FOutputDeviceStderr StderrLog;
FOutputDeviceFatal FatalErrors;

}  // namespace

FOutputDevice* GLog = &StderrLog;
FOutputDevice* GError = &FatalErrors;

FOutputDevice::~FOutputDevice() = default;

void FOutputDevice::Logf(const char* Format, ...) {
  va_list Args;
  va_start(Args, Format);
  const FString Line = FormatTextV(Format, Args);
  va_end(Args);
  Serialize(*Line);
}
