/*
 * Reports that service manager notification is not available on Windows.
 */
#include "platform/service_manager.h"

namespace platform {

Status NotifyServiceManager(const std::string& socket, std::string_view) {
  return Status::Error("Cannot notify a service manager at " + socket + " on Windows");
}

}  // namespace platform
