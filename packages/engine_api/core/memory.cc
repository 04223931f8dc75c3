/*
 * Default allocator behind GMalloc, built on the C library's realloc and free.
 */
#include "core/memory.h"

#include <stdlib.h>

#include "core/errors.h"

namespace {

class FMallocDefault final : public FMalloc {
 public:
  void* Malloc(size_t Size, const char* Tag) override { return Realloc(nullptr, Size, Tag); }
  void* Realloc(void* Original, size_t Size, const char* Tag) override {
    // A zero size frees the block and returns null, so a request for no storage releases it.
    if (Size == 0) {
      free(Original);
      return nullptr;
    }
    void* Result = realloc(Original, Size);
    // Failure throws instead of returning null, so callers never see null for a nonzero size.
    if (!Result)
      appErrorf("Out of memory: %lu bytes for %s", static_cast<unsigned long>(Size), Tag);
    return Result;
  }
  void Free(void* Original) override { free(Original); }
};

// Constant-initialised and never destroyed (see FMalloc).
constinit FMallocDefault DefaultMalloc;

}  // namespace

FMalloc* GMalloc = &DefaultMalloc;
