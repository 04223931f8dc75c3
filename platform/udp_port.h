// Whether a UDP port can be had on this machine: a socket bound to it on every
// IPv4 address and one on every IPv6 address (where the machine has IPv6),
// each closed again at once.
#pragma once

#include <cstdint>

#include "platform/status.h"

namespace platform {

// Ok when the port could be bound. Otherwise the reason, and *in_use tells a
// port that another socket holds, on either protocol, from other failures (no
// permission for it, no network at all).
Status TryBindUdpPort(std::uint16_t port, bool* in_use);

}  // namespace platform
