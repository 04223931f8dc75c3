#include "start.h"

extern "C" {

using Initializer = void(__cdecl*)();

// The compiler puts a pointer to each translation unit's static constructor
// into .CRT$XCU; the linker orders the .CRT$XC* sections by name, so these
// two bracket them all.
#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA")) const Initializer FirstInitializer = nullptr;
__declspec(allocate(".CRT$XCZ")) const Initializer LastInitializer = nullptr;

// Enough for the class objects and globals of one module; atexit reports
// the failure of one more, and the module fails to start.
constexpr int kMaxExitFunctions = 256;
static Initializer ExitFunctions[kMaxExitFunctions];
static int ExitFunctionCount = 0;

int __cdecl atexit(Initializer Function) {
  if (ExitFunctionCount == kMaxExitFunctions) return -1;
  ExitFunctions[ExitFunctionCount++] = Function;
  return 0;
}

void __cdecl ZarnRunInitializers() {
  for (const Initializer* Next = &FirstInitializer + 1; Next < &LastInitializer; ++Next) {
    if (*Next) (*Next)();
  }
}

void __cdecl ZarnRunExitFunctions() {
  while (ExitFunctionCount > 0) ExitFunctions[--ExitFunctionCount]();
}

}  // extern "C"
