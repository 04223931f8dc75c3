/*
 * Script execution support. A table of native functions is indexed by number. FFrame::Step reads
 * one token from a byte-code stream and writes its value into a result buffer. It also records in
 * the G globals where the last variable read lives, so a native can write back through it.
 * ProcessEvent calls a non-native function's body directly. For a native, it builds a small code
 * stream of local-variable reads over the caller's parameter block and hands that stream to the
 * native as a frame.
 */
#include "core/frame.h"

#include <string.h>

#include "core/class.h"
#include "core/errors.h"
#include "core/math.h"
#include "core/strings.h"

uint8_t* GPropAddr = nullptr;
UObject* GPropObject = nullptr;
UProperty* GProperty = nullptr;
Native GNatives[kMaxNatives] = {};

uint8_t GRegisterNative(int32_t iNative, const Native& Func) {
  // -1 means the native takes no slot, and 0 is returned instead of 1.
  if (iNative == -1) return 0;
  if (iNative < 0 || iNative >= kMaxNatives) appErrorf("Native index %d is out of range", iNative);
  // Registering the same function to a slot a second time is allowed.
  if (GNatives[iNative] && GNatives[iNative] != Func) {
    appErrorf("Native %d is already registered to another function", iNative);
  }
  GNatives[iNative] = Func;
  return 1;
}

namespace {

template <typename T>
T ReadOperand(const uint8_t*& Code) {
  T Value;
  // memcpy is used because operands sit at any byte position in the stream.
  memcpy(&Value, Code, sizeof(T));
  Code += sizeof(T);
  return Value;
}

void CopyValue(EScriptType Type, void* Dest, const void* Src) {
  // Strings are assigned, which copies the text; other types are copied as raw bytes of their
  // script size.
  if (Type == EScriptType::String) {
    *static_cast<FString*>(Dest) = *static_cast<const FString*>(Src);
  } else {
    memcpy(Dest, Src, static_cast<size_t>(ScriptTypeSize(Type)));
  }
}

template <typename T>
void WriteResult(void* Result, const T& Value) {
  // With no result buffer the operand has still been read, so the stream stays in step.
  if (Result) memcpy(Result, &Value, sizeof(T));
}

}  // namespace

FFrame::FFrame(UObject* InObject, UStruct* InNode, const uint8_t* InCode, uint8_t* InLocals)
    : Node(InNode), Object(InObject), Code(InCode), Locals(InLocals) {}

void FFrame::Step(UObject* Context, void* const Result) {
  const uint8_t Token = *Code++;
  if (Token >= EX_IntConst && Token <= EX_ObjectConst) {
    // A constant is nobody's variable; a line marker leaves what the last
    // argument set, which the native may still need.
    GPropAddr = nullptr;
    GPropObject = nullptr;
    GProperty = nullptr;
  }
  switch (Token) {
    case EX_LocalVariable: {
      // The operands are one type byte, then a four-byte offset into the locals.
      const auto Type = static_cast<EScriptType>(*Code++);
      const int32_t Offset = ReadOperand<int32_t>(Code);
      GPropAddr = Locals + Offset;
      GPropObject = nullptr;
      GProperty = nullptr;
      if (Result) CopyValue(Type, Result, GPropAddr);
      return;
    }
    case EX_InstanceVariable: {
      UProperty* Property = ReadOperand<UProperty*>(Code);
      // The property pointer is embedded in the code, and the variable lies at the property's
      // offset inside Context.
      GPropAddr = reinterpret_cast<uint8_t*>(Context) + Property->Offset;
      GPropObject = Context;
      GProperty = Property;
      if (Result) CopyValue(Property->Type, Result, GPropAddr);
      return;
    }
    case EX_IntConst:
      WriteResult(Result, ReadOperand<int32_t>(Code));
      return;
    case EX_FloatConst:
      WriteResult(Result, ReadOperand<float>(Code));
      return;
    case EX_BoolConst:
      // Booleans are written as a 32-bit 0 or 1, matching their four-byte size.
      WriteResult(Result, static_cast<uint32_t>(*Code++ ? 1 : 0));
      return;
    case EX_ByteConst:
      WriteResult(Result, *Code++);
      return;
    case EX_VectorConst:
      WriteResult(Result, ReadOperand<FVector>(Code));
      return;
    case EX_RotatorConst:
      WriteResult(Result, ReadOperand<FRotator>(Code));
      return;
    case EX_StringConst: {
      const char* Text = reinterpret_cast<const char*>(Code);
      // Inline texts end with a NUL, which is skipped along with the text.
      Code += strlen(Text) + 1;
      if (Result) *static_cast<FString*>(Result) = Text;
      return;
    }
    case EX_NameConst:
      WriteResult(Result, ReadOperand<int32_t>(Code));
      return;
    case EX_ObjectConst:
      WriteResult(Result, ReadOperand<UObject*>(Code));
      return;
    case EX_LineMarker:
      Line = ReadOperand<int32_t>(Code);
      return;
    case EX_EndFunctionParms:
      // Steps back so Code still points at the end token when the error is thrown.
      Code--;
      appErrorf("A native stepped past the end of its parameters (%s)",
                Node ? Node->GetName() : "?");
    default:
      Code--;
      appErrorf("Unknown script token 0x%02x", Token);
  }
}

void UObject::ProcessEvent(UFunction* Function, void* Parms, void* Result) {
  appCheck(Function);
  if (!(Function->FunctionFlags & FUNC_Native)) {
    if (Function->Body) Function->Body(this, Parms, Result);
    return;
  }
  const Native Func = Function->Func;
  if (!Func) appErrorf("Native %s is not bound", Function->GetName());
  // The parameter block is the frame's locals: one local-variable expression
  // per parameter, each at its natural alignment.
  TArray<uint8_t> Code;
  int32_t Offset = 0;
  for (EScriptType Type : Function->ParmTypes) {
    const int32_t Align = ScriptTypeAlign(Type);
    // Rounds up to the type's alignment: parameters Byte, Int and Vector sit at offsets 0, 4 and
    // 8.
    Offset = (Offset + Align - 1) / Align * Align;
    Code.AddItem(EX_LocalVariable);
    Code.AddItem(static_cast<uint8_t>(Type));
    const int32_t At = Code.Add(static_cast<int32_t>(sizeof(Offset)));
    memcpy(&Code[At], &Offset, sizeof(Offset));
    Offset += ScriptTypeSize(Type);
  }
  Code.AddItem(EX_EndFunctionParms);
  Code.AddItem(0);  // what follows the end token is never a line marker here
  FFrame Stack(this, Function, Code.begin(), static_cast<uint8_t*>(Parms));
  (this->*Func)(Stack, Result);
}
