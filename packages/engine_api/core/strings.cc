/*
 * FString stores characters plus terminator in its TArray<char>, and an empty array stands for
 * empty text. Assignment from text and appending both go through SetJoined, which builds the new
 * buffer before freeing the old one. Equality ignores ASCII case through appStricmp.
 */
#include "core/strings.h"

#include <string.h>

namespace {
char Upper(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }
}  // namespace

FString::FString(const FString& Other) : TArray<char>(Other) {}

FString::FString(const char* Text) { *this = Text; }

FString::~FString() = default;

FString& FString::operator=(const FString& Other) {
  TArray<char>::operator=(Other);
  return *this;
}

FString& FString::operator=(const char* Text) {
  // Null and "" both give an empty array rather than a lone terminator, so Num() is 0 for empty
  // text.
  if (!Text || !*Text) {
    Empty();
    return *this;
  }
  SetJoined("", Text);
  return *this;
}

// An empty array has no buffer, so "" is returned in place of Data.
const char* FString::operator*() const { return Num() ? static_cast<const char*>(Data) : ""; }

FString& FString::operator+=(const char* Text) {
  // Passing this string's own text works because SetJoined measures and copies before freeing.
  if (Text && *Text) SetJoined(**this, Text);
  return *this;
}

void FString::SetJoined(const char* Head, const char* Tail) {
  // Either text may lie in this string's memory: it is read before that goes.
  const size_t HeadLength = strlen(Head), TailLength = strlen(Tail);
  const size_t Size = HeadLength + TailLength + 1;
  char* Joined = static_cast<char*>(GMalloc->Malloc(Size, "FString"));
  memcpy(Joined, Head, HeadLength);
  memcpy(Joined + HeadLength, Tail, TailLength + 1);
  GMalloc->Free(Data);
  Data = Joined;
  // The count includes the terminator: joining "ab" and "c" gives Size 4.
  ArrayNum = ArrayMax = static_cast<int32_t>(Size);
}

FString& FString::operator+=(const FString& Other) { return *this += *Other; }

FString FString::operator+(const char* Text) const {
  FString Result(*this);
  Result += Text;
  return Result;
}

FString FString::operator+(const FString& Other) const { return *this + *Other; }

bool FString::operator==(const char* Text) const {
  return appStricmp(**this, Text ? Text : "") == 0;
}

bool FString::operator==(const FString& Other) const { return appStricmp(**this, *Other) == 0; }

FStringNoInit& FStringNoInit::operator=(const FStringNoInit& Other) {
  FString::operator=(Other);
  return *this;
}

FStringNoInit& FStringNoInit::operator=(const FString& Other) {
  FString::operator=(Other);
  return *this;
}

FStringNoInit& FStringNoInit::operator=(const char* Text) {
  FString::operator=(Text);
  return *this;
}

char* appStrcpy(char* Dest, const char* Src) { return strcpy(Dest, Src); }

char* appStrncpy(char* Dest, const char* Src, size_t MaxLen) {
  size_t Length = strlen(Src);
  // MaxLen counts the terminator: "hello" with MaxLen 4 gives "hel". memmove allows Dest and Src
  // to overlap.
  if (Length > MaxLen - 1) Length = MaxLen - 1;
  memmove(Dest, Src, Length);
  Dest[Length] = '\0';
  return Dest;
}

size_t appStrlen(const char* Text) { return strlen(Text); }

int appStricmp(const char* A, const char* B) {
  for (;; A++, B++) {
    // Folds only a–z to upper case, so "abc" against "ABD" returns -1 by unsigned byte order.
    const char CA = Upper(*A), CB = Upper(*B);
    if (CA != CB) return static_cast<unsigned char>(CA) < static_cast<unsigned char>(CB) ? -1 : 1;
    // CA equals CB here, so a zero means both texts ended together.
    if (!CA) return 0;
  }
}
