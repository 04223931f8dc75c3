// What the compiler calls when an exception leaves a function that must not
// throw; the C runtime's static part would supply it. msvcrt.dll's terminate
// ends the process as the language requires.
void __cdecl terminate();  // msvcrt.dll's, at global scope there

extern "C" void __cdecl __std_terminate() { terminate(); }
