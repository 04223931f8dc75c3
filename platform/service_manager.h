// The notifications a service manager takes from the service it runs: on
// Linux systemd's, one datagram to the socket that $NOTIFY_SOCKET names.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// Sends `message` ("READY=1", "STATUS=...", one or more lines) to the service
// manager's socket `socket` (a path, or "@name" for an abstract one) as one
// datagram, without waiting. Failed where there is no such socket, and on
// Windows, which has none.
Status NotifyServiceManager(const std::string& socket, std::string_view message);

}  // namespace platform
