// What the static part of Microsoft's C runtime does for a module, which is
// not available here: run the module's static constructors when it starts,
// keep the destructors they register (atexit) and run them, last registered
// first, when a library unloads or a program ends. Libraries start at
// _DllMainCRTStartup (library_start.cc), programs at mainCRTStartup
// (program_start.cc).
//
// No C runtime header is included with these: they declare atexit as an
// import of msvcrt.dll, and here it is the module's own.
#pragma once

extern "C" {
void __cdecl ZarnRunInitializers();
void __cdecl ZarnRunExitFunctions();
}
