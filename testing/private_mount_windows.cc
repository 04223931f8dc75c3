/*
 * Gives the Windows side of PrivateMount: no mount can be made, so Tmpfs and Bind return null with
 * the reason a skipping test prints, and FillFileSystem reports false.
 */
#include "testing/private_mount.h"

namespace testing_support {

PrivateMount::~PrivateMount() = default;

std::unique_ptr<PrivateMount> PrivateMount::Tmpfs(const std::filesystem::path&, std::size_t,
                                                  std::string* why_not) {
  *why_not = "mounts of its own need Linux and root";
  return nullptr;
}

std::unique_ptr<PrivateMount> PrivateMount::Bind(const std::filesystem::path&,
                                                 const std::filesystem::path&,
                                                 std::string* why_not) {
  *why_not = "mounts of its own need Linux and root";
  return nullptr;
}

bool FillFileSystem(const std::filesystem::path&) { return false; }

}  // namespace testing_support
