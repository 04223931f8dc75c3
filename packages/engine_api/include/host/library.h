// Library: a shared library that the host loads by path (a DLL on Windows, a
// shared object on Linux), with its exported symbols. Closing (or destroying)
// it unloads it when nothing else holds it. Dependencies of a library are
// found beside it first, as the engine expects of its packages.
#pragma once

#include "core/core.h"
#include "host/status.h"

namespace engine_host {

// The file name of the library `stem`: "Core.dll" on Windows, "Core.so" on
// Linux (engine libraries and packages carry no "lib" prefix).
FString LibraryFileName(const char* stem);

class Library {
 public:
  Library() = default;
  ~Library() { Close(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Loads the library at `path`; a failure says which file and why.
  // REQUIRES: nothing is open.
  Status Open(const char* path);
  // The address of the exported symbol `name` (as the export table spells
  // it), or null when there is none or nothing is open.
  void* Symbol(const char* name) const;
  // Unloads; does nothing when nothing is open.
  void Close();

 private:
  void* handle_ = nullptr;
};

}  // namespace engine_host
