#include "core/names.h"

#include <string.h>

#include "core/strings.h"

namespace {

char Folded(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C; }

uint32_t FoldedHash(const char* Text) {
  uint32_t Hash = 2166136261u;  // FNV-1a over the upper-case letters
  for (; *Text; Text++) Hash = (Hash ^ static_cast<uint8_t>(Folded(*Text))) * 16777619u;
  return Hash;
}

// The entries in order of creation, each name's text as first spelt, with a
// hash of the texts folded to upper case (chains of entry indices).
struct FNameTable {
  static constexpr uint32_t kBuckets = 4096;
  FNameTable() {
    for (int32_t& Head : Buckets) Head = -1;
    Add("None", FoldedHash("None"));
  }
  int32_t Add(const char* Text, uint32_t Hash) {
    const int32_t Index = Entries.AddItem(FString(Text));
    Next.AddItem(Buckets[Hash % kBuckets]);
    Buckets[Hash % kBuckets] = Index;
    return Index;
  }
  TArray<FString> Entries;
  TArray<int32_t> Next;
  int32_t Buckets[kBuckets];
};

// Never destroyed: names are read while libraries unload at process end.
FNameTable& Table() {
  static FNameTable* Names = new FNameTable;
  return *Names;
}

}  // namespace

FName::FName(const char* Text, EFindName FindType, bool Exact) : Index(NAME_None) {
  if (!Text || !*Text) return;
  FNameTable& Names = Table();
  const uint32_t Hash = FoldedHash(Text);
  for (int32_t Entry = Names.Buckets[Hash % FNameTable::kBuckets]; Entry >= 0;
       Entry = Names.Next[Entry]) {
    if (appStricmp(*Names.Entries[Entry], Text) != 0) continue;
    if (!Exact || strcmp(*Names.Entries[Entry], Text) == 0) Index = Entry;
    return;
  }
  if (FindType == FNAME_Find) return;
  Index = Names.Add(Text, Hash);
}

const char* FName::operator*() const { return *Table().Entries[Index]; }

int32_t FName::GetMaxNames() { return Table().Entries.Num(); }
