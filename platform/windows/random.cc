/*
 * Fills a buffer with random bytes from the system's preferred generator, in pieces of at most 1
 * MiB.
 */
#include "platform/random.h"

// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <algorithm>
#include <string>

namespace platform {

Status FillRandom(std::span<unsigned char> bytes) {
  while (!bytes.empty()) {
    // Capping each call keeps the count within ULONG; for example, 3 MiB plus 5 bytes takes four
    // calls.
    ULONG count = static_cast<ULONG>(std::min<size_t>(bytes.size(), 1 << 20));
    NTSTATUS result =
        BCryptGenRandom(nullptr, bytes.data(), count, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (!BCRYPT_SUCCESS(result)) {
      return Status::Error("Cannot get random bytes from the system: NTSTATUS " +
                           std::to_string(static_cast<unsigned long>(result)));
    }
    // An empty span skips the loop and returns Ok.
    bytes = bytes.subspan(count);
  }
  return Status::Ok();
}

}  // namespace platform
