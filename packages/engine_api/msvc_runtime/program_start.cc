/*
 * Starts a program without the static part of the C runtime. mainCRTStartup gets the arguments
 * from msvcrt.dll's __getmainargs, runs the static constructors, and calls main. It then runs the
 * registered exit functions, the last registered first, and ends through msvcrt.dll's exit with
 * main's status.
 */
#include "start.h"

extern "C" {
struct StartupInfo {
  int NewMode;
};
__declspec(dllimport) int __cdecl __getmainargs(int* Count, char*** Arguments, char*** Environment,
                                                int ExpandWildcards, StartupInfo* Info);
__declspec(dllimport) __declspec(noreturn) void __cdecl exit(int Status);
}

int main(int Count, char** Arguments);

extern "C" void __cdecl mainCRTStartup() {
  int Count = 0;
  char** Arguments = nullptr;
  char** Environment = nullptr;
  StartupInfo Info{0};
  __getmainargs(&Count, &Arguments, &Environment, 0, &Info);
  ZarnRunInitializers();
  const int Status = main(Count, Arguments);
  ZarnRunExitFunctions();
  exit(Status);  // msvcrt.dll flushes the program's output
}
