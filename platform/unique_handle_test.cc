#include "platform/unique_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Handles are numbers, and both 0 and -1 mean none, as null and
// INVALID_HANDLE_VALUE both do for a Windows kernel handle.
std::vector<int> closed;

struct RecordedTraits {
  using Handle = int;
  static constexpr Handle Invalid() { return 0; }
  static bool IsValid(Handle handle) { return handle != 0 && handle != -1; }
  static void Close(Handle handle) { closed.push_back(handle); }
};
using Owner = UniqueHandle<RecordedTraits>;

class UniqueHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { closed.clear(); }
};

TEST_F(UniqueHandleTest, MoveAssignmentClosesTheHandleItReplaces) {
  {
    Owner owner(1);
    owner = Owner(2);
    EXPECT_EQ(closed, std::vector<int>{1});
    EXPECT_EQ(owner.Get(), 2);
  }
  EXPECT_EQ(closed, (std::vector<int>{1, 2}));
}

TEST_F(UniqueHandleTest, MovingHandsOverWithoutClosing) {
  Owner from(1);
  Owner to(std::move(from));
  EXPECT_FALSE(from);
  EXPECT_EQ(to.Get(), 1);
  to = std::move(to);
  EXPECT_EQ(to.Get(), 1) << "self-assignment keeps the handle";
  EXPECT_TRUE(closed.empty());
}

TEST_F(UniqueHandleTest, ReleaseGivesUpTheHandleUnclosed) {
  {
    Owner owner(3);
    EXPECT_EQ(owner.Release(), 3);
    EXPECT_FALSE(owner);
  }
  EXPECT_TRUE(closed.empty());
}

TEST_F(UniqueHandleTest, ResetClosesTheHandleHeld) {
  Owner owner(4);
  owner.Reset(5);
  EXPECT_EQ(closed, std::vector<int>{4});
  owner.Reset();
  EXPECT_EQ(closed, (std::vector<int>{4, 5}));
  EXPECT_FALSE(owner);
}

// A failed open hands its "none" to an owner, which keeps it to be read and
// never closes it.
TEST_F(UniqueHandleTest, NoInvalidValueIsEverClosed) {
  for (int none : {0, -1}) {
    Owner owner(none);
    EXPECT_FALSE(owner) << none;
    EXPECT_EQ(owner.Get(), none);
    owner = Owner(7);
    owner.Reset(none);
  }
  EXPECT_EQ(closed, (std::vector<int>{7, 7}));
}

}  // namespace
}  // namespace platform
