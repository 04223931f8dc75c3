#include "start.h"

extern "C" {

// The library's own entry point; default_dll_main.cc has one for libraries
// without.
int __stdcall DllMain(void* Instance, unsigned long Reason, void* Reserved);

int __stdcall _DllMainCRTStartup(void* Instance, unsigned long Reason, void* Reserved) {
  constexpr unsigned long kProcessDetach = 0, kProcessAttach = 1;
  if (Reason == kProcessAttach) ZarnRunInitializers();
  const int Result = DllMain(Instance, Reason, Reserved);
  if (Reason == kProcessDetach) ZarnRunExitFunctions();
  return Result;
}

}  // extern "C"
