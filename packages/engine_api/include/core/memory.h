// The engine allocator. Every object and every FArray takes its memory from
// GMalloc and gives it back there. The default allocator never fails quietly:
// running out of memory is a fatal engine error.
//
// Values are constructed in memory the engine already holds (list elements,
// a frame's locals) with new (Memory, E_InPlace) T(...): the engine's own
// placement form, as its headers bring no C++ standard library.
#pragma once

#include <stddef.h>

#include "core/api.h"

class CORE_API FMalloc {
 public:
  virtual void* Malloc(size_t Size, const char* Tag) = 0;
  // REQUIRES: Original is null or came from this allocator.
  virtual void* Realloc(void* Original, size_t Size, const char* Tag) = 0;
  // Null is allowed and does nothing.
  virtual void Free(void* Original) = 0;

 protected:
  // An allocator is never destroyed while the process runs: libraries give
  // memory back to it while they unload at its end. So allocators are
  // static objects that need no destruction, and none is deleted.
  ~FMalloc() = default;
};

CORE_API extern FMalloc* GMalloc;

enum EInPlace { E_InPlace };
inline void* operator new(size_t, void* Memory, EInPlace) { return Memory; }
// What a constructor that fails leaves is the caller's memory: nothing to free.
inline void operator delete(void*, void*, EInPlace) {}
