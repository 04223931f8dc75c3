/*
 * Object lifetime and lookup on top of FObjectTable. StaticAllocateObject picks or checks a name,
 * takes zeroed memory of the class's size from GMalloc, then prepares and registers the object
 * without running a constructor. StaticConstructObject then runs the class's constructor on that
 * memory. Lookups scan every table slot, skipping empty ones, and register pending native classes
 * first. ConditionalDestroy runs Destroy only once, and the destructor also removes the object
 * from the table.
 */
#include "core/object.h"

#include <string.h>

#include "core/class.h"
#include "core/class_definition.h"
#include "core/errors.h"
#include "core/frame.h"
#include "core/memory.h"
#include "core/object_table.h"
#include "core/output_device.h"
#include "core/text_format.h"

UClass UObject::PrivateStaticClass(EC_NativeConstructor, sizeof(UObject), 0, nullptr, nullptr,
                                   FGuid(), "Object", "Core", UObject::StaticConfigName(),
                                   RF_Native, &UObject::InternalConstructor,
                                   &UObject::StaticConstructor);

UClass* UObject::StaticClass() { return &PrivateStaticClass; }

void UObject::InternalConstructor(void* Memory) {
  // Constructs in place through the EInternal operator new; a null pointer does nothing.
  if (Memory) new (static_cast<EInternal*>(Memory)) UObject();
}

const char* UObject::StaticConfigName() { return "System"; }

void UObject::StaticConstructor() {}

// The bookkeeping is the allocation's (see the header): neither constructor
// touches it.
UObject::UObject() {}  // NOLINT(modernize-use-equals-default)

UObject::UObject(const UObject&) {}  // NOLINT(bugprone-copy-constructor-init)

// Copies nothing, so an assigned object keeps its own class, name and flags.
UObject& UObject::operator=(const UObject&) { return *this; }

UObject::UObject(ENativeConstructor, UClass* InClass, const char* InName, const char* InPackageName,
                 uint32_t InFlags) {
  (void)InName;  // the class object records its own texts
  (void)InPackageName;
  // Native objects start with no outer and no name, and RF_Native is always added to the flags.
  FObjectTable::Prepare(this, InClass, nullptr, NAME_None, InFlags | RF_Native);
}

// noexcept(false) lets an engine error raised during destruction propagate.
UObject::~UObject() noexcept(false) {
  ConditionalDestroy();
  FObjectTable::Get().Remove(this);
}

int32_t UObject::QueryInterface(const FGuid&, void** InterfacePtr) {
  if (InterfacePtr) *InterfacePtr = nullptr;
  return 0;
}

// The reference counts are constant, so these calls never affect the object's lifetime.
uint32_t UObject::AddRef() { return 1; }

uint32_t UObject::Release() { return 1; }

int32_t UObject::MyStaticSize() { return Class ? Class->GetPropertiesSize() : sizeof(UObject); }

// The requested size is ignored; UObject's class decides the size.
void* UObject::operator new(size_t, UObject* Outer, FName Name, uint32_t Flags) {
  // Only UObject's own operator new lands here; classes define their own.
  return StaticAllocateObject(StaticClass(), Outer, Name, Flags, nullptr, GError, nullptr, nullptr);
}

void* UObject::operator new(size_t, EInternal* Memory) { return Memory; }

// Frees through GMalloc, matching the allocation made in StaticAllocateObject.
void UObject::operator delete(void* Object, size_t) { GMalloc->Free(Object); }

namespace {

FName UniqueName(UClass* Class) {
  // The next number of each class, by the index of the class's name; never
  // destroyed, like the name table.
  static TArray<int32_t>* NextNumber = new TArray<int32_t>;
  const int32_t Slot = Class->GetFName().GetIndex();
  // Grows the counter table with zeros up to this class's slot.
  if (Slot >= NextNumber->Num()) NextNumber->AddZeroed(Slot + 1 - NextNumber->Num());
  for (;;) {
    // The counter is post-incremented: a class named "Light" gives "Light0", then "Light1" if
    // "Light0" already names an object.
    const FString Text =
        FString(Class->GetScriptName()) + FormatText("%d", static_cast<int>((*NextNumber)[Slot]++));
    if (FName(*Text, FNAME_Find) == NAME_None ||
        !UObject::StaticFindObject(UObject::StaticClass(), AnyPackage(), *Text)) {
      return FName(*Text, FNAME_Add);
    }
  }
}

bool NameTaken(UObject* Outer, FName Name) {
  for (UObject* Object : FObjectTable::Get().Objects()) {
    if (Object && Object->GetOuter() == Outer && Object->GetFName() == Name) return true;
  }
  return false;
}

}  // namespace

UObject* UObject::StaticAllocateObject(UClass* Class, UObject* InOuter, FName Name,
                                       uint32_t SetFlags, UObject* Template, FOutputDevice* Error,
                                       UObject* Ptr, UObject* SubobjectRoot) {
  if (!Error) Error = GError;
  if (!Class) {
    Error->Logf("StaticAllocateObject: no class for object %s", *Name);
    return nullptr;
  }
  if (Template || Ptr || SubobjectRoot) {
    Error->Logf("StaticAllocateObject: templates and reused objects are not supported (%s)", *Name);
    return nullptr;
  }
  // Registers any pending native classes first.
  if (!Class->IsRegistered()) UClass::StaticRegisterPending();
  if (Name == NAME_None) {
    Name = UniqueName(Class);
  } else if (NameTaken(InOuter, Name)) {
    // Only a clash under the same outer is refused; the same name under another outer is allowed.
    Error->Logf("StaticAllocateObject: an object named %s already exists there", *Name);
    return nullptr;
  }
  const size_t Size = static_cast<size_t>(Class->GetPropertiesSize());
  void* Memory = GMalloc->Malloc(Size, Class->GetScriptName());
  // Zeroed so every field starts at 0 before Prepare fills in the object's class, outer, name and
  // flags.
  memset(Memory, 0, Size);
  UObject* Object = static_cast<UObject*>(Memory);
  // RF_Destroyed is masked out so ConditionalDestroy will still run Destroy on this object.
  FObjectTable::Prepare(Object, Class, InOuter, Name, SetFlags & ~RF_Destroyed);
  FObjectTable::Get().Add(Object);
  return Object;
}

UObject* UObject::StaticConstructObject(UClass* Class, UObject* InOuter, FName Name,
                                        uint32_t SetFlags) {
  UObject* Object =
      StaticAllocateObject(Class, InOuter, Name, SetFlags, nullptr, GError, nullptr, nullptr);
  if (!Object) return nullptr;
  if (!Class->ClassConstructor) {
    // The half-built object is removed and freed before throwing, so no unconstructed object stays
    // in the table.
    FObjectTable::Get().Remove(Object);
    GMalloc->Free(Object);
    appErrorf("Class %s has no constructor", Class->GetScriptName());
  }
  Class->ClassConstructor(Object);
  return Object;
}

UObject* UObject::StaticFindObject(UClass* Class, UObject* InOuter, const char* Name,
                                   bool ExactClass) {
  UClass::StaticRegisterPending();
  const FName Wanted(Name, FNAME_Find);
  // A name never entered into the name table cannot belong to any object.
  if (Wanted == NAME_None) return nullptr;
  for (UObject* Object : FObjectTable::Get().Objects()) {
    if (!Object || Object->GetFName() != Wanted) continue;
    if (InOuter != AnyPackage() && Object->Outer != InOuter) continue;
    // A null class matches any object. Otherwise ExactClass requires the same class pointer, and
    // the default also accepts subclasses.
    if (Class && (ExactClass ? Object->Class != Class : !Object->IsA(Class))) continue;
    return Object;
  }
  return nullptr;
}

int32_t UObject::GetObjectCount() { return FObjectTable::Get().Count(); }

TArray<UObject*> UObject::GetObjects() {
  TArray<UObject*> Live;
  for (UObject* Object : FObjectTable::Get().Objects()) {
    if (Object) Live.AddItem(Object);
  }
  return Live;
}

void UObject::ConditionalDestroy() {
  if (ObjectFlags & RF_Destroyed) return;
  // The flag is set before Destroy, so a nested call returns at once.
  ObjectFlags |= RF_Destroyed;
  Destroy();
}

void UObject::Destroy() {
  StateNode = nullptr;
  FObjectTable::Get().Remove(this);
}

bool UObject::IsA(const UClass* SomeBase) const { return Class && Class->IsChildOf(SomeBase); }

UFunction* UObject::FindFunction(FName FunctionName, int32_t Global) const {
  // With Global 0, the current state's own functions win over the class's. The class chain is then
  // searched from the most derived class upward.
  if (!Global && StateNode) {
    if (UFunction* Function = StateNode->FindOwnFunction(FunctionName)) return Function;
  }
  for (const UClass* Search = Class; Search; Search = Search->GetSuperClass()) {
    if (UFunction* Function = Search->FindOwnFunction(FunctionName)) return Function;
  }
  return nullptr;
}

UFunction* UObject::FindFunctionChecked(FName FunctionName, int32_t Global) const {
  UFunction* Function = FindFunction(FunctionName, Global);
  if (!Function) {
    appErrorf("Failed to find function %s in %s (class %s)", *FunctionName, GetName(),
              Class ? Class->GetScriptName() : "?");
  }
  return Function;
}

EGotoState UObject::GotoState(FName State) {
  if (State == NAME_None) {
    StateNode = nullptr;
    return GOTOSTATE_Success;
  }
  UState* Found = Class ? Class->FindState(State) : nullptr;
  // An unknown state leaves the current state unchanged.
  if (!Found) return GOTOSTATE_NotFound;
  StateNode = Found;
  return GOTOSTATE_Success;
}

// Both hooks do nothing here.
void UObject::NetDirty(UProperty*) {}

void UObject::PostEditChange() {}
