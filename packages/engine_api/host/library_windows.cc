// Library where the host is built without the C++ standard library (msvc32),
// which the platform layer needs: the same loading as platform/windows/
// shared_library.cc, through the Windows loader directly.
#include <stdio.h>
#include <windows.h>

#include "host/library.h"

namespace engine_host {

FString LibraryFileName(const char* stem) { return FString(stem) + ".dll"; }

Status Library::Open(const char* path) {
  // Dependencies are searched beside the library first, as the engine
  // expects of its packages; that search needs a full path.
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path, MAX_PATH, full, nullptr);
  HMODULE module = length > 0 && length < MAX_PATH
                       ? LoadLibraryExA(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                       : nullptr;
  if (!module) {
    char error[32];
    snprintf(error, sizeof(error), " (error %lu)", GetLastError());
    error[sizeof(error) - 1] = '\0';
    return Status::Error(FString("Cannot load ") + path + error);
  }
  handle_ = module;
  return Status::Ok();
}

void* Library::Symbol(const char* name) const {
  if (!handle_) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void Library::Close() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

}  // namespace engine_host
