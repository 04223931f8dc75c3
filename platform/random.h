// Random bytes from the platform's cryptographic source (getrandom on POSIX,
// BCryptGenRandom on Windows), for secrets that nobody may guess, such as a
// password made for an installation.
#pragma once

#include <span>

#include "platform/status.h"

namespace platform {

// Fills `bytes`; fails, with the reason, only when the system gives none.
Status FillRandom(std::span<unsigned char> bytes);

}  // namespace platform
