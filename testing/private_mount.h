// Mounts for tests that need a file system the machine lacks (a full disk) or
// a view of one changed (a process whose /proc entry is hidden). Only the
// calling test (its thread, moved into a mount namespace of its own by the
// first mount) and the programs it then starts see them, and they go with the
// process whatever way it ends. Linux as root only: elsewhere Mount answers
// null with the reason, which the test prints as it skips.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

class PrivateMount {
 public:
  ~PrivateMount();  // unmounts
  PrivateMount(const PrivateMount&) = delete;
  PrivateMount& operator=(const PrivateMount&) = delete;

  // An empty tmpfs of `bytes` at the folder `at`.
  static std::unique_ptr<PrivateMount> Tmpfs(const std::filesystem::path& at, std::size_t bytes,
                                             std::string* why_not);
  // The folder `from` shown at the folder `at` as well, hiding what `at` holds.
  static std::unique_ptr<PrivateMount> Bind(const std::filesystem::path& from,
                                            const std::filesystem::path& at, std::string* why_not);

 private:
  explicit PrivateMount(std::filesystem::path at) : at_(std::move(at)) {}
  std::filesystem::path at_;
};

// Fills the file system that holds `folder` to the last byte with a file of
// its own there; false when it could not be made full.
bool FillFileSystem(const std::filesystem::path& folder);

}  // namespace testing_support
