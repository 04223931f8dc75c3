// Owners of the POSIX handles the implementations hold: file descriptors (of
// files, folders, pipes, sockets, pidfds) and folder streams.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include "platform/unique_handle.h"

namespace platform {

struct FileDescriptorTraits {
  using Handle = int;
  static constexpr Handle Invalid() { return -1; }
  static bool IsValid(Handle fd) { return fd >= 0; }
  static void Close(Handle fd) { close(fd); }
};
using FileDescriptor = UniqueHandle<FileDescriptorTraits>;

struct FolderStreamTraits {
  using Handle = DIR*;
  static constexpr Handle Invalid() { return nullptr; }
  static bool IsValid(Handle stream) { return stream != nullptr; }
  static void Close(Handle stream) { closedir(stream); }
};
using FolderStream = UniqueHandle<FolderStreamTraits>;

}  // namespace platform
