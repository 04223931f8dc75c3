#include "platform/windows/handles.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != 0;
}

TEST(KernelHandleTest, MoveAssignmentClosesTheHandleItReplaces) {
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE second = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(IsOpen(first) && IsOpen(second));
  {
    KernelHandle event(first);
    event = KernelHandle(second);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_TRUE(IsOpen(second));
  }
  EXPECT_FALSE(IsOpen(second));
}

// INVALID_HANDLE_VALUE is also the handle of our own process, which must never
// be closed for a failed CreateFile.
TEST(KernelHandleTest, NullAndInvalidHandleValueAreNone) {
  EXPECT_FALSE(KernelHandle(nullptr));
  EXPECT_FALSE(KernelHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(FileSearch(INVALID_HANDLE_VALUE));
}

}  // namespace
}  // namespace platform
