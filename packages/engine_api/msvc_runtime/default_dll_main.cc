// The entry point of a library that defines none (the engine's libraries):
// the linker takes it from here only when the library has no DllMain.
extern "C" int __stdcall DllMain(void*, unsigned long, void*) { return 1; }
