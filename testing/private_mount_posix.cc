/*
 * Makes mounts that only the calling thread and the programs it starts see. Tmpfs and Bind first
 * move the thread, once, into a mount namespace of its own with private propagation, then mount;
 * the returned object detaches the mount when destroyed. FillFileSystem writes one file until the
 * file system has no space left.
 */
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "testing/private_mount.h"

namespace testing_support {
namespace {

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Once per thread: mounts made after it stay out of every other namespace.
bool InMountNamespaceOfItsOwn(std::string* why_not) {
  // thread_local because unshare moves only the calling thread.
  static thread_local bool done = false;
  if (done) return true;
  // Checked first for a clearer reason than unshare's error.
  if (geteuid() != 0) {
    *why_not = "needs root to mount";
    return false;
  }
  if (unshare(CLONE_NEWNS) != 0) {
    *why_not = Reason("cannot have a mount namespace of its own");
    return false;
  }
  // Shared mounts would carry ours back to the machine's namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    *why_not = Reason("cannot make the mounts private");
    return false;
  }
  done = true;
  return true;
}

}  // namespace

// MNT_DETACH unmounts even while files there are still open.
PrivateMount::~PrivateMount() { umount2(at_.c_str(), MNT_DETACH); }

std::unique_ptr<PrivateMount> PrivateMount::Tmpfs(const std::filesystem::path& at,
                                                  std::size_t bytes, std::string* why_not) {
  if (!InMountNamespaceOfItsOwn(why_not)) return nullptr;
  // With 1048576 bytes this gives "size=1048576,mode=0755".
  std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    *why_not = Reason("cannot mount a tmpfs");
    return nullptr;
  }
  return std::unique_ptr<PrivateMount>(new PrivateMount(at));
}

std::unique_ptr<PrivateMount> PrivateMount::Bind(const std::filesystem::path& from,
                                                 const std::filesystem::path& at,
                                                 std::string* why_not) {
  if (!InMountNamespaceOfItsOwn(why_not)) return nullptr;
  if (mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    *why_not = Reason("cannot bind-mount " + from.string() + " at " + at.string());
    return nullptr;
  }
  return std::unique_ptr<PrivateMount>(new PrivateMount(at));
}

bool FillFileSystem(const std::filesystem::path& folder) {
  int fd = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::vector<char> block(4096, 'x');
  for (;;) {
    ssize_t written = write(fd, block.data(), block.size());
    if (written > 0) continue;
    int error = errno;
    // A write cut short by a signal is simply tried again.
    if (written < 0 && error == EINTR) continue;
    // The last pages may take less than a block.
    if (written < 0 && error == ENOSPC && block.size() > 1) {
      // Blocks halve down to one byte, so space smaller than a block is still used.
      block.resize(block.size() / 2);
      continue;
    }
    close(fd);
    // True only when ENOSPC ended it; another error or a zero-length write gives false.
    return written < 0 && error == ENOSPC;
  }
}

}  // namespace testing_support
