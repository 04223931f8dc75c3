// UniqueHandle: the one owner of an operating-system handle (a file
// descriptor, a kernel HANDLE, a registry key, a GDI object...). The handle is
// closed exactly once: when its owner goes, is reset, or takes another handle
// by move-assignment (the one it replaces is closed). Release() gives it up
// unclosed. An owner may hold an invalid value (a failed open); it is never
// closed, and Get() returns it as it was given.
//
// Traits say what a handle is:
//   using Handle = ...;
//   static Handle Invalid();                  // what an empty owner holds
//   static bool IsValid(Handle handle);       // false for every "none" value
//   static void Close(Handle handle);         // REQUIRES: IsValid(handle)
#pragma once

#include <utility>

namespace platform {

template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  ~UniqueHandle() { Reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return Traits::IsValid(handle_); }

  // The handle, no longer owned; the owner is left empty.
  [[nodiscard]] Handle Release() { return std::exchange(handle_, Traits::Invalid()); }

  // Closes the handle held, if valid, and holds `handle`.
  void Reset(Handle handle = Traits::Invalid()) {
    Handle previous = std::exchange(handle_, handle);
    if (Traits::IsValid(previous)) Traits::Close(previous);
  }

 private:
  Handle handle_ = Traits::Invalid();
};

}  // namespace platform
