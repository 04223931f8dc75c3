/*
 * Loads native package libraries into the engine and binds script class declarations to class
 * objects. Load opens the engine libraries from the package's folder, then the package library,
 * and registers the classes it built. It records which numbered natives the library filled and
 * finds each class's native name through its autoclass exports. It then binds pending declarations
 * and only then runs the package's init hook. A declaration binds once its class exists, adding
 * functions, states and properties; a script-only class gets a class object made by the host.
 * Unloading goes in order: objects of the package's classes, script classes built on them, the
 * numbered natives, then the libraries.
 */
#include "host/package_host.h"

#include <stdio.h>
#include <string.h>

#include "engine/engine.h"

namespace engine_host {

// One loaded package. The classes it registered and their native names sit at matching indexes.
struct PackageHost::Package {
  ~Package() {
    library.Close();  // the library's class objects go, last built first
    // Engine libraries close last opened first, after the package library.
    for (int32_t i = engine_libraries.Num() - 1; i >= 0; i--) delete engine_libraries[i];
  }
  FString name;
  TArray<Library*> engine_libraries;
  Library library;
  TArray<UClass*> classes;
  // Each class's native name ("ABloodFlow"), as its exports spell it.
  TArray<FString> native_names;
  // GNatives slots that changed while the package library opened; UnloadPackage clears exactly
  // these.
  TArray<int32_t> numbered_natives;
};

// A script class declaration, plus the class object it was applied to once bound (null while
// pending).
struct PackageHost::Declared {
  explicit Declared(const ScriptClass& declaration) : script_class(declaration) {}
  ScriptClass script_class;
  UClass* bound_to = nullptr;
  bool engine_made = false;  // the class object was made for the script class
};

namespace {

// Constructs an object of class T named name inside outer, adding the name to the name table if it
// is new.
template <typename T>
T* Construct(UObject* outer, const FString& name) {
  return static_cast<T*>(
      UObject::StaticConstructObject(T::StaticClass(), outer, FName(*name, FNAME_Add)));
}

// Builds a UFunction from its declaration. The flags are Native and/or Event as declared, and
// native becomes Func; it is null for state functions and non-native ones.
UFunction* MakeFunction(UObject* outer, const ScriptFunctionDecl& decl, Native native) {
  auto* function = Construct<UFunction>(outer, decl.name);
  function->FunctionFlags =
      (decl.native ? uint32_t{FUNC_Native} : 0u) | (decl.event ? uint32_t{FUNC_Event} : 0u);
  function->iNative = decl.native_index;
  function->Func = native;
  function->Body = decl.body;
  function->ParmTypes = decl.parm_types;
  return function;
}

// False for an empty bases list; otherwise true as soon as one base matches through IsChildOf.
bool IsChildOfAny(const UClass* klass, const TArray<UClass*>& bases) {
  for (const UClass* base : bases) {
    if (klass->IsChildOf(base)) return true;
  }
  return false;
}

// The folder that holds `path`, with its separator; "./" when there is none.
FString FolderOf(const char* path) {
  // end ends up just past the last separator of either kind, so "lib/a/pkg.so" gives "lib/a/".
  const char* end = nullptr;
  for (const char* at = path; *at; at++) {
    if (*at == '/' || *at == '\\') end = at + 1;
  }
  if (!end) return FString("./");
  FString folder(path);
  // Writes a terminator into the copy; rebuilding from the C text then gives a string whose length
  // matches the cut.
  static_cast<char*>(folder.GetData())[end - path] = '\0';
  folder = *folder;  // the text up to the terminator just written
  return folder;
}

// Linear search by pointer identity.
bool Contains(const TArray<UObject*>& objects, const UObject* object) {
  for (const UObject* held : objects) {
    if (held == object) return true;
  }
  return false;
}

}  // namespace

PackageHost::PackageHost() {
  // Registers the engine's pending classes first, so Actor and Pawn exist when the built-in events
  // are declared.
  UClass::StaticRegisterPending();
  // The events that the engine raises itself; a script class may replace them.
  // They fail only where another host still holds the engine's classes.
  const FScriptBody do_nothing = [](UObject*, void*, void*) {};
  const ScriptClass engine_events[] = {
      ScriptClass("Actor", "Object").Event("AnimEnd", do_nothing),
      ScriptClass("Pawn", "Actor").Event("ChangeAnimation", do_nothing)};
  for (const ScriptClass& events : engine_events) {
    const Status status = Declare(events);
    // A failure here is fatal rather than returned, since a constructor has no status.
    if (!status.ok()) appErrorf("%s", status.message());
  }
}

// Unloads packages newest first. It then destroys every remaining non-field object and undoes the
// declarations newest first. A host-made class is deleted; an engine class only loses its script
// additions.
PackageHost::~PackageHost() {
  while (packages_.Num() > 0) UnloadPackage(packages_[packages_.Num() - 1]);
  TArray<UClass*> everything;
  // Every object derives from UObject, so this one class covers all of them.
  everything.AddItem(UObject::StaticClass());
  DestroyObjectsOf(everything);
  for (int32_t i = declared_.Num() - 1; i >= 0; i--) {
    Declared* declared = declared_[i];
    if (UClass* klass = declared->bound_to) {
      if (declared->engine_made) {
        delete klass;
      } else {
        klass->ClearScript();
      }
    }
    delete declared;
  }
}

// Objects whose class is one of `classes` or derives from one; fields belong
// to their struct and go with it. Outers go before what they hold, since
// deleting an object deletes what it owns (a level its actors, an actor its
// animation instance); so the search starts afresh after every deletion.
void PackageHost::DestroyObjectsOf(const TArray<UClass*>& classes) {
  const auto doomed = [&classes](const UObject* object) {
    return object && !object->IsA(UField::StaticClass()) &&
           IsChildOfAny(object->GetClass(), classes);
  };
  for (;;) {
    UObject* victim = nullptr;
    // A copy, since each deletion changes the engine's object list.
    const TArray<UObject*> live = UObject::GetObjects();
    for (UObject* object : live) {
      if (!doomed(object)) continue;
      // victim becomes each doomed object in turn. The scan stops at the first one whose outer is
      // gone or not doomed, so an outer is picked before what it holds.
      victim = object;
      // An outer that is gone already owned nothing of this object.
      if (!Contains(live, object->GetOuter()) || !doomed(object->GetOuter())) break;
    }
    if (!victim) return;
    delete victim;
  }
}

// Looks a class up by script name in any package; the result is null when there is none.
UClass* PackageHost::FindClass(const char* script_name) const {
  return static_cast<UClass*>(
      UObject::StaticFindObject(UClass::StaticClass(), AnyPackage(), script_name, true));
}

Status PackageHost::Declare(const ScriptClass& script_class) {
  // The declaration stays listed even when binding fails, and stays unbound.
  declared_.AddItem(new Declared(script_class));
  return BindDeclarations();
}

// Applies one declaration to klass. First it finds which loaded package registered klass, to get
// the native name used for export symbols. A class from no package has no owner, so its named
// natives cannot be found.
Status PackageHost::Bind(Declared& declared, UClass* klass) {
  const ScriptClass& decl = declared.script_class;
  const Package* owner = nullptr;
  FString native_name;
  for (const Package* package : packages_) {
    for (int32_t i = 0; i < package->classes.Num(); i++) {
      if (package->classes[i] == klass) {
        owner = package;
        native_name = package->native_names[i];
      }
    }
  }
  // Everything is checked before anything is added.
  const auto clash = [&](const char* what, const FString& name) {
    return Status::Error(FString("The class ") + decl.name() + " already has the " + what + " " +
                         name);
  };
  // Resolved natives line up by index with decl.functions(); a non-native function gets null.
  TArray<Native> natives;
  for (const ScriptFunctionDecl& function : decl.functions()) {
    if (klass->FindOwnFunction(FName(*function.name, FNAME_Find))) {
      return clash("function", function.name);
    }
    Native native = nullptr;
    // A numbered native comes from GNatives and must already be registered there, for example by a
    // package library as it opened.
    if (function.native && function.native_index >= 0) {
      if (function.native_index >= kMaxNatives || !GNatives[function.native_index]) {
        char number[16];
        snprintf(number, sizeof(number), "%d", static_cast<int>(function.native_index));
        return Status::Error(FString("Native ") + number + " of " + decl.name() + "." +
                             function.name + " is not registered");
      }
      native = GNatives[function.native_index];
    } else if (function.native) {
      // For class ATinyActor and function TakeText, the export is intATinyActorexecTakeText.
      const FString symbol = FString("int") + native_name + "exec" + function.name;
      void* address = owner ? owner->library.Symbol(*symbol) : nullptr;
      if (!address) {
        return Status::Error(FString("No export ") + symbol + " for the native " + decl.name() +
                             "." + function.name);
      }
      // The export holds the native pointer itself, so the address is read through, not called.
      native = *static_cast<Native*>(address);
    }
    natives.AddItem(native);
  }
  for (const ScriptStateDecl& state : decl.states()) {
    if (klass->FindState(FName(*state.name, FNAME_Find))) return clash("state", state.name);
  }
  for (const ScriptPropertyDecl& property : decl.properties()) {
    if (klass->FindProperty(FName(*property.name, FNAME_Find))) {
      return clash("property", property.name);
    }
  }

  // Adding starts only after every check passed, so a clash leaves the class unchanged.
  for (int32_t i = 0; i < decl.functions().Num(); i++) {
    klass->AddFunction(MakeFunction(klass, decl.functions()[i], natives[i]));
  }
  for (const ScriptStateDecl& state_decl : decl.states()) {
    auto* state = Construct<UState>(klass, state_decl.name);
    for (const ScriptFunctionDecl& function : state_decl.functions) {
      // State functions get no native of their own.
      state->AddFunction(MakeFunction(state, function, nullptr));
    }
    klass->AddState(state);
  }
  for (const ScriptPropertyDecl& property_decl : decl.properties()) {
    auto* property = Construct<UProperty>(klass, property_decl.name);
    property->Type = property_decl.type;
    property->Offset = property_decl.offset;
    klass->AddProperty(property);
  }
  declared.bound_to = klass;
  return Status::Ok();
}

// Binds every declaration whose class exists; a script class without native
// code gets a class object of its own once its super class exists, which may
// in turn let a script subclass of it bind.
Status PackageHost::BindDeclarations() {
  // Repeats whole passes until one binds nothing. A class made in one pass can be the super class
  // a declaration needed, earlier or later in the list.
  for (bool progress = true; progress;) {
    progress = false;
    for (Declared* declared : declared_) {
      if (declared->bound_to) continue;
      const ScriptClass& decl = declared->script_class;
      UClass* klass = FindClass(*decl.name());
      // A class with native code waits until its package is loaded.
      if (!klass && !decl.script_only()) continue;
      if (!klass) {
        // An empty super name means Object.
        UClass* super = FindClass(decl.super_name().Len() == 0 ? "Object" : *decl.super_name());
        if (!super) continue;
        UObject* memory = UObject::StaticAllocateObject(UClass::StaticClass(), nullptr,
                                                        FName(*decl.name(), FNAME_Add), 0, nullptr,
                                                        GError, nullptr, nullptr);
        // Constructs the UClass, with super as parent, in the object memory just allocated under
        // the declaration's name.
        klass = new (static_cast<EInternal*>(static_cast<void*>(memory))) UClass(super);
        declared->engine_made = true;
      }
      Status status = Bind(*declared, klass);
      if (!status.ok()) {
        // A class the host just made goes again, so a later pass retries from scratch. The first
        // failure ends the whole binding.
        if (declared->engine_made) delete klass;
        declared->engine_made = false;
        return status;
      }
      progress = true;
    }
  }
  return Status::Ok();
}

Status PackageHost::Load(const char* path, const char* const* engine_libraries, int32_t count) {
  // Until the package is added to packages_, deleting it alone undoes a failed step.
  auto* package = new Package;
  const FString folder = FolderOf(path);
  for (int32_t i = 0; i < count; i++) {
    auto* library = new Library;
    // With folder "out/" and stem "Core", the Windows build opens "out/Core.dll".
    const Status status = library->Open(*(folder + LibraryFileName(engine_libraries[i])));
    if (!status.ok()) {
      delete library;
      delete package;
      return status;
    }
    package->engine_libraries.AddItem(library);
  }
  UClass::StaticRegisterPending();  // the engine libraries' own classes

  TArray<Native> natives_before;
  // A snapshot of GNatives; each slot that differs after the package library opens is one the
  // library registered.
  for (const Native& native : GNatives) natives_before.AddItem(native);
  Status status = package->library.Open(path);
  if (!status.ok()) {
    delete package;
    return status;
  }
  // The classes registered while the package library opened.
  const TArray<UClass*> built = UClass::StaticRegisterPending();
  for (int32_t i = 0; i < kMaxNatives; i++) {
    if (GNatives[i] != natives_before[i]) package->numbered_natives.AddItem(i);
  }
  // From here on a failure unloads what was loaded.
  packages_.AddItem(package);
  // UnloadPackage deletes package, so nothing may touch it after fail runs.
  auto fail = [&](const FString& message) {
    UnloadPackage(package);
    return Status::Error(FString("Cannot bind ") + path + ": " + message);
  };

  // The GPackage export is read as the package's name text.
  const auto* package_name = static_cast<const char*>(package->library.Symbol("GPackage"));
  if (!package_name) return fail("it exports no GPackage");
  // A second load of a name is refused; the earlier package stays as it was.
  if (FindPackage(package_name)) {
    return fail(FString("the package ") + package_name + " is already loaded");
  }
  package->name = package_name;
  for (UClass* klass : built) {
    // Built classes of other packages are skipped.
    if (strcmp(klass->GetPackageName(), *package->name) != 0) continue;
    FString native_name;
    // Each class must be held by an export autoclassA<name> or autoclassU<name>. That prefix plus
    // the script name becomes its native name, so TinyActor held by autoclassATinyActor gives
    // ATinyActor.
    static const char* const kPrefixes[] = {"A", "U"};  // actors, other objects
    for (const char* prefix : kPrefixes) {
      const FString candidate = FString(prefix) + klass->GetScriptName();
      auto* autoclass =
          static_cast<UClass**>(package->library.Symbol(*(FString("autoclass") + candidate)));
      if (autoclass && *autoclass == klass) native_name = candidate;
    }
    if (native_name.Len() == 0) {
      return fail(FString("no autoclass export holds the class ") + klass->GetScriptName());
    }
    package->classes.AddItem(klass);
    package->native_names.AddItem(native_name);
  }
  using InitHook = void (*)();
  // For the package TinyPkg the hook is TinyPkgInitNativePackage; it must exist before anything is
  // bound.
  const FString hook_name = package->name + "InitNativePackage";
  auto hook = reinterpret_cast<InitHook>(package->library.Symbol(*hook_name));
  if (!hook) return fail(FString("it exports no ") + hook_name);
  status = BindDeclarations();
  if (!status.ok()) return fail(status.message());
  // The hook runs only after every declaration bound without error.
  hook();
  return Status::Ok();
}

// Linear search by name; the result is null when no package has it.
PackageHost::Package* PackageHost::FindPackage(const char* package_name) const {
  for (Package* package : packages_) {
    if (strcmp(*package->name, package_name) == 0) return package;
  }
  return nullptr;
}

Status PackageHost::Unload(const char* package_name) {
  Package* package = FindPackage(package_name);
  if (!package) return Status::Error(FString("The package ") + package_name + " is not loaded");
  UnloadPackage(package);
  return Status::Ok();
}

void PackageHost::UnloadPackage(Package* package) {
  // The package's objects go first, while their classes still exist.
  DestroyObjectsOf(package->classes);
  // Script classes made on top of the package's classes go before them.
  for (int32_t i = declared_.Num() - 1; i >= 0; i--) {
    Declared* declared = declared_[i];
    UClass* klass = declared->bound_to;
    // Declarations on classes of other packages or of the engine are left alone.
    if (!klass || !IsChildOfAny(klass, package->classes)) continue;
    // A package class is not deleted here; it goes when its library closes. Its declaration only
    // becomes unbound, so a later load binds it again.
    if (declared->engine_made) delete klass;
    declared->bound_to = nullptr;
    declared->engine_made = false;
  }
  // Only the slots this package filled are cleared.
  for (int32_t index : package->numbered_natives) GNatives[index] = nullptr;
  for (int32_t i = 0; i < packages_.Num(); i++) {
    if (packages_[i] == package) packages_.Remove(i);
  }
  // The destructor closes the package library, then the engine libraries.
  delete package;
}

bool PackageHost::IsLoaded(const char* package_name) const {
  return FindPackage(package_name) != nullptr;
}

TArray<UClass*> PackageHost::Classes(const char* package_name) const {
  const Package* package = FindPackage(package_name);
  // A copy of the class list; empty when the package is not loaded.
  return package ? package->classes : TArray<UClass*>();
}

void* PackageHost::Symbol(const char* package_name, const char* symbol) const {
  const Package* package = FindPackage(package_name);
  // Null when the package is not loaded or lacks the symbol.
  return package ? package->library.Symbol(symbol) : nullptr;
}

UObject* PackageHost::Create(UClass* script_class, FName name, UObject* outer) {
  return UObject::StaticConstructObject(script_class, outer, name);
}

void PackageHost::Destroy(UObject* object) { delete object; }

}  // namespace engine_host
