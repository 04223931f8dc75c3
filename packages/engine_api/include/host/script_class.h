// ScriptClass: the declaration of a script class as the engine's script
// compiler would hand it over: its name, its super class, its functions
// (natives by number or by name, events and other functions written as C++
// callables), its states and its properties. A host turns declarations into
// the functions, states and properties of class objects.
#pragma once

#include <stdint.h>

#include "core/core.h"

namespace engine_host {

struct ScriptFunctionDecl {
  FString name;
  bool native = false;
  int32_t native_index = -1;  // for a numbered native
  bool event = false;
  FScriptBody body;  // for a function written in script
  // Parameter kinds; needed only to call a native through ProcessEvent.
  TArray<EScriptType> parm_types;
};

struct ScriptStateDecl {
  FString name;
  TArray<ScriptFunctionDecl> functions;
};

struct ScriptPropertyDecl {
  FString name;
  EScriptType type;
  int32_t offset;
};

class ScriptClass {
 public:
  // super_name: the script name of the super class ("Actor", "Pawn",
  // "Controller", "BloodFlow"...); empty for "Object".
  ScriptClass(const char* name, const char* super_name);

  // A native function: numbered (bound through GNatives) when native_index is
  // not -1, otherwise bound by name to the library's int<Class>exec<Name>.
  ScriptClass& Native(const char* function, int32_t native_index = -1,
                      const TArray<EScriptType>& parm_types = TArray<EScriptType>());
  // An event that native code raises; body is the script's handler.
  ScriptClass& Event(const char* function, const FScriptBody& body);
  // Any other script function.
  ScriptClass& Function(const char* function, const FScriptBody& body);
  // A function of the state `state` (the state is created at first use).
  ScriptClass& StateFunction(const char* state, const char* function, const FScriptBody& body);
  // An empty state.
  ScriptClass& State(const char* state);
  // A property of the class's objects at a byte offset.
  ScriptClass& Property(const char* property, EScriptType type, int32_t offset);
  // Marks a class that has no native code: the engine makes its class object
  // (sharing its super class's size and constructor) once the super class
  // exists. Any other declaration waits for the native class of its name.
  ScriptClass& ScriptOnly();

  const FString& name() const { return name_; }
  const FString& super_name() const { return super_name_; }
  const TArray<ScriptFunctionDecl>& functions() const { return functions_; }
  const TArray<ScriptStateDecl>& states() const { return states_; }
  const TArray<ScriptPropertyDecl>& properties() const { return properties_; }
  bool script_only() const { return script_only_; }

 private:
  ScriptStateDecl& StateNamed(const char* state);

  FString name_;
  FString super_name_;
  TArray<ScriptFunctionDecl> functions_;
  TArray<ScriptStateDecl> states_;
  TArray<ScriptPropertyDecl> properties_;
  bool script_only_ = false;
};

}  // namespace engine_host
