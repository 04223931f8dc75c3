// FileLock: an exclusive lock on a file, which says that this program holds
// what the file stands for. It is held until the object is destroyed or the
// program ends, however it ends, and is never waited for.
#pragma once

#include <memory>
#include <string>

#include "platform/status.h"

namespace platform {

class FileLock {
 public:
  // Locks `path`, creating it (readable by the owner alone) when it is absent.
  // Null with *status ok while another program holds it; null with *status
  // failed when it cannot be locked at all (a pipe or a folder in its place,
  // no permission).
  static std::unique_ptr<FileLock> TryTake(const std::string& path, Status* status);

  // Lets go of the lock; the file stays.
  virtual ~FileLock() = default;
};

}  // namespace platform
