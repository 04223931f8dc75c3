/*
 * Each object's Index names its slot in Objects_. Remove nulls that slot and pushes it onto
 * FreeSlots. Add reuses the most recently freed slot before growing the array. Live counts
 * occupied slots.
 */
#include "core/object_table.h"

FObjectTable& FObjectTable::Get() {
  static FObjectTable* Table = new FObjectTable;  // never destroyed, see the header
  return *Table;
}

void FObjectTable::Add(UObject* Object) {
  int32_t Slot;
  if (FreeSlots.Num() > 0) {
    Slot = FreeSlots[FreeSlots.Num() - 1];
    FreeSlots.Remove(FreeSlots.Num() - 1);
    Objects_[Slot] = Object;
  } else {
    Slot = Objects_.AddItem(Object);
  }
  Object->Index = Slot;
  Live++;
}

bool FObjectTable::Contains(const UObject* Object) const {
  // The pointer comparison rejects an object whose Index points at a slot that now holds a
  // different object or null.
  return Object->Index >= 0 && Object->Index < Objects_.Num() && Objects_[Object->Index] == Object;
}

void FObjectTable::Remove(UObject* Object) {
  if (!Contains(Object)) return;
  Objects_[Object->Index] = nullptr;
  FreeSlots.AddItem(Object->Index);
  Object->Index = -1;
  Live--;
}

void FObjectTable::Prepare(UObject* Object, UClass* Class, UObject* Outer, FName Name,
                           uint32_t Flags) {
  Object->Index = -1;
  Object->Outer = Outer;
  Object->ObjectFlags = Flags;
  Object->NameIndex = Name.GetIndex();
  Object->Class = Class;
  Object->StateNode = nullptr;
}
