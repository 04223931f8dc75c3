// Library through the platform layer, where the host is built with the C++
// standard library (every configuration but msvc32).
#include <string>

#include "host/library.h"
#include "platform/shared_library.h"

namespace engine_host {

FString LibraryFileName(const char* stem) {
  return FString(platform::SharedLibraryFileName(stem).c_str());
}

Status Library::Open(const char* path) {
  auto* library = new platform::SharedLibrary;
  const platform::Status opened = library->Open(path);
  if (!opened.ok()) {
    delete library;
    return Status::Error(opened.message().c_str());
  }
  handle_ = library;
  return Status::Ok();
}

void* Library::Symbol(const char* name) const {
  return handle_ ? static_cast<platform::SharedLibrary*>(handle_)->Symbol(name) : nullptr;
}

void Library::Close() {
  delete static_cast<platform::SharedLibrary*>(handle_);
  handle_ = nullptr;
}

}  // namespace engine_host
