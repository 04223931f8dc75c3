// printf-style formatting into an FString, for log lines and errors.
#pragma once

#include <stdarg.h>

#include "core/strings.h"

FString FormatTextV(const char* Format, va_list Args);
FString FormatText(const char* Format, ...);
