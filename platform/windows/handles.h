// Owners of the Windows handles the implementations hold: kernel objects
// (files, processes, events), registry keys and file searches. A socket has
// its own owner in platform/windows/socket.h.
#pragma once

#include <windows.h>

#include "platform/unique_handle.h"

namespace platform {

// Kernel functions answer "none" with null (OpenProcess, CreateEvent) or with
// INVALID_HANDLE_VALUE (CreateFile); an owner takes either.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static constexpr Handle Invalid() { return nullptr; }
  static bool IsValid(Handle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  static void Close(Handle handle) { CloseHandle(handle); }
};
using KernelHandle = UniqueHandle<KernelHandleTraits>;

struct RegistryKeyTraits {
  using Handle = HKEY;
  static constexpr Handle Invalid() { return nullptr; }
  static bool IsValid(Handle key) { return key != nullptr; }
  static void Close(Handle key) { RegCloseKey(key); }
};
using RegistryKey = UniqueHandle<RegistryKeyTraits>;

// What FindFirstFile returns; FindNextFile goes on with it.
struct FileSearchTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Handle search) { return search != INVALID_HANDLE_VALUE; }
  static void Close(Handle search) { FindClose(search); }
};
using FileSearch = UniqueHandle<FileSearchTraits>;

}  // namespace platform
