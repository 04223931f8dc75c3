# The msvc32 configuration: 32-bit Windows binaries with Microsoft's C++ ABI
# (the ABI of the game's engine libraries), built by Debian's clang-cl and
# lld-link against Wine's Windows and msvcrt headers (libwine-dev:i386). There
# is no Microsoft C++ standard library here, so only the engine stand-in, the
# packages and the package case runner are built; packages/engine_api/
# msvc_runtime holds the entry points and import libraries that the C
# runtime's static part would otherwise bring.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_CXX_COMPILER clang-cl-14)
set(CMAKE_LINKER lld-link-14)
set(CMAKE_AR llvm-lib-14)
set(CMAKE_MT llvm-mt-14)
set(ZARN_DLLTOOL llvm-dlltool-14)
# Without a C runtime to link, the compiler checks build a static library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# The libraries of a Visual Studio installation are not here; each target
# links what it needs (msvc_runtime).
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "")

set(wine_headers /usr/include/wine/wine)
# Wine's winnt.h defines these as functions, which clang has built in.
set(wine_builtins _InterlockedAnd64 _InterlockedCompareExchangePointer _InterlockedDecrement64
    _InterlockedExchangeAdd64 _InterlockedExchangePointer _InterlockedIncrement64 _InterlockedOr64
    _InterlockedXor64)
set(flags "--target=i686-pc-windows-msvc /imsvc ${wine_headers}/msvcrt /imsvc ${wine_headers}/windows")
foreach(builtin ${wine_builtins})
  string(APPEND flags " -D${builtin}=Wine${builtin}")
endforeach()
# _MSVCR_VER=0: the printf family of msvcrt.dll, not of the newer runtimes.
# /Zl: no default libraries named in the objects. No thread-safe statics, no
# sized delete and no security cookie: each needs the C runtime's static part.
# /arch:SSE2: float arithmetic rounds each operation to 32 bits, as on the
# other targets.
string(APPEND flags " -D_MSVCR_VER=0 /Zl /Zc:threadSafeInit- /Zc:sizedDealloc- /GS- /arch:SSE2")
set(CMAKE_C_FLAGS_INIT "${flags}")
set(CMAKE_CXX_FLAGS_INIT "${flags} /EHsc")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Its programs run under Wine in a 32-bit prefix.
set(ZARN_WINE_ARCH win32)
