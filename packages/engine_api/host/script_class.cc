/*
 * Builds a script class declaration by chained calls, each returning *this: functions (native,
 * event or plain), named states with their own functions, properties at byte offsets, and a
 * script-only flag. States are found by name or created on first mention, so repeated names share
 * one state.
 */
#include "host/script_class.h"

namespace engine_host {

ScriptClass::ScriptClass(const char* name, const char* super_name)
    : name_(name), super_name_(super_name) {}

ScriptClass& ScriptClass::Native(const char* function, int32_t native_index,
                                 const TArray<EScriptType>& parm_types) {
  // Add appends a default-constructed declaration and returns its index, so only the fields set
  // here differ from the defaults.
  ScriptFunctionDecl& decl = functions_(functions_.Add());
  decl.name = function;
  decl.native = true;
  decl.native_index = native_index;
  decl.parm_types = parm_types;
  return *this;
}

ScriptClass& ScriptClass::Event(const char* function, const FScriptBody& body) {
  ScriptFunctionDecl& decl = functions_(functions_.Add());
  decl.name = function;
  decl.event = true;
  decl.body = body;
  return *this;
}

ScriptClass& ScriptClass::Function(const char* function, const FScriptBody& body) {
  ScriptFunctionDecl& decl = functions_(functions_.Add());
  decl.name = function;
  decl.body = body;
  return *this;
}

// Linear search, so a second mention of a state returns the first one's declaration instead of
// adding a duplicate.
ScriptStateDecl& ScriptClass::StateNamed(const char* state) {
  for (ScriptStateDecl& existing : states_) {
    if (existing.name == state) return existing;
  }
  ScriptStateDecl& added = states_(states_.Add());
  added.name = state;
  return added;
}

ScriptClass& ScriptClass::StateFunction(const char* state, const char* function,
                                        const FScriptBody& body) {
  TArray<ScriptFunctionDecl>& functions = StateNamed(state).functions;
  ScriptFunctionDecl& decl = functions(functions.Add());
  decl.name = function;
  decl.body = body;
  return *this;
}

// Only ensures the state exists; declaring it again changes nothing.
ScriptClass& ScriptClass::State(const char* state) {
  StateNamed(state);
  return *this;
}

ScriptClass& ScriptClass::Property(const char* property, EScriptType type, int32_t offset) {
  ScriptPropertyDecl& decl = properties_(properties_.Add());
  decl.name = property;
  decl.type = type;
  decl.offset = offset;
  return *this;
}

ScriptClass& ScriptClass::ScriptOnly() {
  script_only_ = true;
  return *this;
}

}  // namespace engine_host
