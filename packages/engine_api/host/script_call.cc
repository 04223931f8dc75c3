/*
 * Builds a script byte-code argument list to call a native function directly from C++. The
 * constant methods append an opcode and the value's raw bytes. The Local methods reserve aligned
 * space in a fixed locals buffer, emit a reference to it and return the value, for reading after
 * the call. Member emits an instance-variable reference. Call and CallNative run the native on a
 * frame over a copy of the code, then check that it read exactly its arguments.
 */
#include "host/script_call.h"

#include <string.h>

namespace engine_host {

namespace {
// Grows code by size bytes and copies the value in as it lies in memory.
void AppendBytes(TArray<uint8_t>& code, const void* bytes, size_t size) {
  const int32_t at = code.Add(static_cast<int32_t>(size));
  memcpy(&code[at], bytes, size);
}
template <typename T>
void Append(TArray<uint8_t>& code, const T& value) {
  AppendBytes(code, &value, sizeof(T));
}
}  // namespace

ScriptCall::ScriptCall() = default;

ScriptCall::~ScriptCall() {
  // Only strings need destroying, since every local lives in a raw buffer; they go last made
  // first.
  for (int32_t i = string_locals_.Num() - 1; i >= 0; i--) string_locals_[i]->~FString();
}

ScriptCall& ScriptCall::Int(int32_t value) {
  code_.AddItem(EX_IntConst);
  Append(code_, value);
  return *this;
}

ScriptCall& ScriptCall::Float(float value) {
  code_.AddItem(EX_FloatConst);
  Append(code_, value);
  return *this;
}

ScriptCall& ScriptCall::Bool(bool value) {
  code_.AddItem(EX_BoolConst);
  code_.AddItem(value ? 1 : 0);
  return *this;
}

ScriptCall& ScriptCall::Byte(uint8_t value) {
  code_.AddItem(EX_ByteConst);
  code_.AddItem(value);
  return *this;
}

ScriptCall& ScriptCall::Vector(const FVector& value) {
  code_.AddItem(EX_VectorConst);
  Append(code_, value);
  return *this;
}

ScriptCall& ScriptCall::Rotator(const FRotator& value) {
  code_.AddItem(EX_RotatorConst);
  Append(code_, value);
  return *this;
}

ScriptCall& ScriptCall::String(const char* value) {
  code_.AddItem(EX_StringConst);
  // Includes the terminator, so "abc" takes 4 bytes after the opcode.
  AppendBytes(code_, value, strlen(value) + 1);
  return *this;
}

ScriptCall& ScriptCall::Name(FName value) {
  code_.AddItem(EX_NameConst);
  // A name travels as its index in the name table.
  Append(code_, value.GetIndex());
  return *this;
}

ScriptCall& ScriptCall::Object(UObject* value) {
  code_.AddItem(EX_ObjectConst);
  Append(code_, value);
  return *this;
}

void* ScriptCall::AddLocal(EScriptType type, int32_t size) {
  const int32_t align = ScriptTypeAlign(type);
  // Rounds up to the alignment: with 5 bytes used and alignment 4, the local goes at 8.
  const int32_t offset = (locals_used_ + align - 1) / align * align;
  // Overflowing the fixed buffer is fatal.
  if (offset + size > static_cast<int32_t>(sizeof(locals_))) {
    appErrorf("ScriptCall: more locals than %d bytes", static_cast<int>(sizeof(locals_)));
  }
  locals_used_ = offset + size;
  code_.AddItem(EX_LocalVariable);
  // The reference is the opcode, one type byte, then the 4-byte offset.
  code_.AddItem(static_cast<uint8_t>(type));
  Append(code_, offset);
  return locals_ + offset;
}

int32_t& ScriptCall::LocalInt(int32_t initial) {
  return *new (AddLocal(EScriptType::Int, sizeof(int32_t)), E_InPlace) int32_t(initial);
}

float& ScriptCall::LocalFloat(float initial) {
  return *new (AddLocal(EScriptType::Float, sizeof(float)), E_InPlace) float(initial);
}

uint32_t& ScriptCall::LocalBool(bool initial) {
  return *new (AddLocal(EScriptType::Bool, sizeof(uint32_t)), E_InPlace) uint32_t(initial ? 1 : 0);
}

FVector& ScriptCall::LocalVector(const FVector& initial) {
  return *new (AddLocal(EScriptType::Vector, sizeof(FVector)), E_InPlace) FVector(initial);
}

FString& ScriptCall::LocalString(const char* initial) {
  FString* local = new (AddLocal(EScriptType::String, sizeof(FString)), E_InPlace) FString(initial);
  // Tracked so the destructor can destroy it.
  string_locals_.AddItem(local);
  return *local;
}

FName& ScriptCall::LocalName(FName initial) {
  return *new (AddLocal(EScriptType::Name, sizeof(FName)), E_InPlace) FName(initial);
}

UObject*& ScriptCall::LocalObject(UObject* initial) {
  return *new (AddLocal(EScriptType::Object, sizeof(UObject*)), E_InPlace) UObject*(initial);
}

ScriptCall& ScriptCall::Member(UProperty* property) {
  code_.AddItem(EX_InstanceVariable);
  Append(code_, property);
  return *this;
}

ScriptCall& ScriptCall::LineMarker(int32_t line) {
  line_marker_ = true;
  line_ = line;
  return *this;
}

void ScriptCall::Call(UObject* object, const char* function, void* result) {
  UFunction* found = object->FindFunctionChecked(FName(function, FNAME_Find));
  // Call accepts only a function that is native and has its native bound.
  if (!(found->FunctionFlags & FUNC_Native) || !found->Func) {
    appErrorf("ScriptCall: %s is not a bound native", function);
  }
  Run(object, found, found->Func, function, result);
}

void ScriptCall::CallNative(UObject* object, int32_t native_index, void* result) {
  if (native_index < 0 || native_index >= kMaxNatives || !GNatives[native_index]) {
    appErrorf("ScriptCall: no native %d", native_index);
  }
  Run(object, nullptr, GNatives[native_index], "a numbered native", result);
}

void ScriptCall::Run(UObject* object, UFunction* function, Native native, const char* what,
                     void* result) {
  // Runs on a copy, so appending the end bytes leaves code_ ready for another run.
  TArray<uint8_t> code(code_);
  code.AddItem(EX_EndFunctionParms);
  if (line_marker_) {
    code.AddItem(EX_LineMarker);
    Append(code, line_);
  }
  // What follows the call in compiled script; a native must stop before it.
  const int32_t end = code.Num();
  // A trailing byte beyond the end, so a native that reads too far still reads within the buffer.
  code.AddItem(0);
  FFrame stack(object, function, code.begin(), locals_);
  (object->*native)(stack, result);
  // The native must leave Code exactly at the end; the message reports how many bytes short it
  // stopped, or a negative count if it read past.
  if (stack.Code != code.begin() + end) {
    appErrorf("ScriptCall: %s stopped %d bytes from the end of its arguments", what,
              static_cast<int>(code.begin() + end - stack.Code));
  }
}

}  // namespace engine_host
