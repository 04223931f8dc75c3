/*
 * Runtime type data for script objects. Structs own lists of functions and properties, states are
 * structs, and classes are states that add a superclass chain, their own states and construction
 * data. Native class objects queue themselves in the object table's pending list when statically
 * constructed. StaticRegisterPending later names them, enters them in the table and then runs
 * their static constructors. Lookups scan lists linearly and take the first match, and class-level
 * lookups walk the superclass chain starting from the class itself.
 */
#include "core/class.h"

#include "core/class_definition.h"
#include "core/errors.h"
#include "core/math.h"
#include "core/object_table.h"
#include "core/strings.h"

// Size in bytes of a script type's storage; a value outside the enumeration gives 0.
int32_t ScriptTypeSize(EScriptType Type) {
  switch (Type) {
    case EScriptType::Byte:
      return 1;
    case EScriptType::Int:
    case EScriptType::Float:
    case EScriptType::Bool:
    case EScriptType::Name:
      return 4;
    case EScriptType::Vector:
      return sizeof(FVector);
    case EScriptType::Rotator:
      return sizeof(FRotator);
    case EScriptType::String:
      return sizeof(FString);
    case EScriptType::Object:
      return sizeof(UObject*);
  }
  return 0;
}

int32_t ScriptTypeAlign(EScriptType Type) {
  switch (Type) {
    case EScriptType::Byte:
      return 1;
    case EScriptType::String:
    case EScriptType::Object:
      // Strings and object references take a pointer's alignment; vectors and rotators fall
      // through to 4.
      return alignof(void*);
    default:
      return 4;
  }
}

DEFINE_ENGINE_CLASS(UField, UObject, "Field", "Core")
DEFINE_ENGINE_CLASS(UProperty, UField, "Property", "Core")
DEFINE_ENGINE_CLASS(UStruct, UField, "Struct", "Core")
DEFINE_ENGINE_CLASS(UFunction, UStruct, "Function", "Core")
DEFINE_ENGINE_CLASS(UState, UStruct, "State", "Core")

UClass UClass::PrivateStaticClass(EC_NativeConstructor, sizeof(UClass), 0,
                                  &UState::PrivateStaticClass, &UObject::PrivateStaticClass,
                                  FGuid(), "Class", "Core", UObject::StaticConfigName(), RF_Native,
                                  nullptr, &UObject::StaticConstructor);

UClass* UClass::StaticClass() { return &PrivateStaticClass; }

UField::UField() = default;

UField::UField(ENativeConstructor, UClass* InClass, const char* InName, const char* InPackageName,
               uint32_t InFlags)
    : UObject(EC_NativeConstructor, InClass, InName, InPackageName, InFlags) {}

UProperty::UProperty() = default;

UStruct::UStruct() = default;

UStruct::UStruct(ENativeConstructor, UClass* InClass, const char* InName, const char* InPackageName,
                 uint32_t InFlags)
    : UField(EC_NativeConstructor, InClass, InName, InPackageName, InFlags) {}

UStruct::~UStruct() { ConditionalDestroy(); }

UFunction* UStruct::FindOwnFunction(FName FunctionName) const {
  // Searches only this struct's own list, never a parent's.
  for (UFunction* Function : Functions) {
    if (Function->GetFName() == FunctionName) return Function;
  }
  return nullptr;
}

void UStruct::AddFunction(UFunction* Function) { Functions.AddItem(Function); }

UProperty* UStruct::FindProperty(FName PropertyName) const {
  for (UProperty* Property : Properties) {
    if (Property->GetFName() == PropertyName) return Property;
  }
  return nullptr;
}

void UStruct::AddProperty(UProperty* Property) { Properties.AddItem(Property); }

void UStruct::ClearScript() {
  // Taken out first: a deleted field must not be found while others go.
  const TArray<UFunction*> OldFunctions(Functions);
  Functions.Empty();
  const TArray<UProperty*> OldProperties(Properties);
  Properties.Empty();
  for (int32_t i = OldFunctions.Num() - 1; i >= 0; i--) delete OldFunctions[i];
  for (int32_t i = OldProperties.Num() - 1; i >= 0; i--) delete OldProperties[i];
}

void UStruct::Destroy() {
  ClearScript();
  UField::Destroy();
}

UFunction::UFunction() = default;

UState::UState() = default;

UState::UState(ENativeConstructor, UClass* InClass, const char* InName, const char* InPackageName,
               uint32_t InFlags)
    : UStruct(EC_NativeConstructor, InClass, InName, InPackageName, InFlags) {}

// Every native class object has Class as its own class. The object only joins the pending list
// here, because its name is given later by StaticRegisterPending.
UClass::UClass(ENativeConstructor, uint32_t InSize, uint32_t InClassFlags, UClass* InSuperClass,
               UClass* InWithinClass, FGuid InGuid, const char* InName, const char* InPackageName,
               const char* InConfigName, uint32_t InFlags, void (*InClassConstructor)(void*),
               void (UObject::*InClassStaticConstructor)())
    : UState(EC_NativeConstructor, &UClass::PrivateStaticClass, InName, InPackageName, InFlags),
      ClassConstructor(InClassConstructor),
      ClassStaticConstructor(InClassStaticConstructor),
      PropertiesSize(InSize),
      ClassFlags(InClassFlags),
      SuperClass(InSuperClass),
      WithinClass(InWithinClass),
      Guid(InGuid),
      ScriptName(InName),
      PackageName(InPackageName),
      ConfigName(InConfigName) {
  FObjectTable::Get().Pending.AddItem(this);
}

// Script-defined subclass: it inherits its parent's constructors, size, flags, outer class,
// package and config. It takes its script name from the object's own name, which must already be
// set, and it is not queued as pending.
UClass::UClass(UClass* InSuperClass)
    : ClassConstructor(InSuperClass->ClassConstructor),
      ClassStaticConstructor(InSuperClass->ClassStaticConstructor),
      PropertiesSize(InSuperClass->PropertiesSize),
      ClassFlags(InSuperClass->ClassFlags),
      SuperClass(InSuperClass),
      WithinClass(InSuperClass->WithinClass),
      ScriptName(*GetFName()),
      PackageName(InSuperClass->PackageName),
      ConfigName(InSuperClass->ConfigName) {}

UClass::~UClass() { ConditionalDestroy(); }

bool UClass::IsChildOf(const UClass* SomeBase) const {
  // The class itself counts, so IsChildOf(this) is true; a null base never matches.
  for (const UClass* Search = this; Search; Search = Search->SuperClass) {
    if (Search == SomeBase) return true;
  }
  return false;
}

UState* UClass::FindState(FName StateName) const {
  // The class is searched before its parents, so a subclass's state hides a parent's state of the
  // same name.
  for (const UClass* Search = this; Search; Search = Search->SuperClass) {
    for (UState* State : Search->States) {
      if (State->GetFName() == StateName) return State;
    }
  }
  return nullptr;
}

void UClass::AddState(UState* State) { States.AddItem(State); }

void UClass::ClearScript() {
  UState::ClearScript();
  // Functions and properties go first, then states, each list taken out before deletion as in
  // UStruct.
  const TArray<UState*> OldStates(States);
  States.Empty();
  for (int32_t i = OldStates.Num() - 1; i >= 0; i--) delete OldStates[i];
}

void UClass::Destroy() {
  TArray<UClass*>& Pending = FObjectTable::Get().Pending;
  // Walks backwards so that removals skip no entries; every occurrence is removed.
  for (int32_t i = Pending.Num() - 1; i >= 0; i--) {
    if (Pending[i] == this) Pending.Remove(i);
  }
  UState::Destroy();
}

TArray<UClass*> UClass::StaticRegisterPending() {
  // The list is taken and emptied first, so classes queued by a static constructor wait for the
  // next call.
  TArray<UClass*> Registered(FObjectTable::Get().Pending);
  FObjectTable::Get().Pending.Empty();
  for (UClass* Class : Registered) {
    FObjectTable::SetName(Class, FName(Class->ScriptName, FNAME_Add));
    FObjectTable::Get().Add(Class);
  }
  // All classes in the batch are named and in the table before any static constructor runs.
  for (UClass* Class : Registered) {
    if (Class->ClassStaticConstructor) (Class->*Class->ClassStaticConstructor)();
  }
  return Registered;
}
