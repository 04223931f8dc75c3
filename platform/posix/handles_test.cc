/*
 * Checks that move-assigning a FileDescriptor closes the descriptor it held, and that leaving
 * scope closes the one it took.
 */
#include "platform/posix/handles.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

// F_GETFD fails on a descriptor that is not open.
bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

TEST(FileDescriptorTest, MoveAssignmentClosesTheDescriptorItReplaces) {
  int first = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int second = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_TRUE(IsOpen(first) && IsOpen(second));
  {
    FileDescriptor fd(first);
    fd = FileDescriptor(second);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_TRUE(IsOpen(second));
  }
  EXPECT_FALSE(IsOpen(second));
}

}  // namespace
}  // namespace platform
