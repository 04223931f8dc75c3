// The entry point on Windows of every native package library, compiled into
// each by add_native_package: it keeps the module instance handle the loader
// passes, for every reason, and reports success. It is exported as DllMain,
// without the i686 decoration of its calling convention (DllMain@12).
#include <windows.h>

#ifdef _MSC_VER
// lld-link would export a declared export under its decorated name.
#pragma comment(linker, "/EXPORT:DllMain=_DllMain@12")
#define PACKAGE_ENTRY_EXPORT
#else
// MinGW's linker strips the decoration (--kill-at).
#define PACKAGE_ENTRY_EXPORT __declspec(dllexport)
#endif

namespace {
// The module instance handle the loader passed last.
HINSTANCE hInstance = nullptr;
}  // namespace

extern "C" PACKAGE_ENTRY_EXPORT BOOL WINAPI DllMain(HINSTANCE InInstance, DWORD /*Reason*/,
                                                    LPVOID /*Reserved*/) {
  hInstance = InInstance;
  return TRUE;
}
