#include "core/text_format.h"

#include <stdio.h>

FString FormatTextV(const char* Format, va_list Args) {
  // Grown until the text fits: the C runtime that Microsoft's ABI brings
  // reports only that a text was cut, not the room it needs.
  char Fixed[256];
  char* Buffer = Fixed;
  int32_t Size = sizeof(Fixed);
  FString Text;
  for (;;) {
    va_list Attempt;
    va_copy(Attempt, Args);
    const int Length = vsnprintf(Buffer, static_cast<size_t>(Size), Format, Attempt);
    va_end(Attempt);
    if (Length >= 0 && Length < Size) {
      Text = Buffer;
      break;
    }
    Size = Length >= Size ? Length + 1 : Size * 2;
    Buffer = static_cast<char*>(GMalloc->Realloc(Buffer == Fixed ? nullptr : Buffer,
                                                 static_cast<size_t>(Size), "FormatTextV"));
  }
  if (Buffer != Fixed) GMalloc->Free(Buffer);
  return Text;
}

FString FormatText(const char* Format, ...) {
  va_list Args;
  va_start(Args, Format);
  FString Text = FormatTextV(Format, Args);
  va_end(Args);
  return Text;
}
