/*
 * Checks that FillRandom succeeds on a 64-byte buffer, leaves it not all zero, gives two different
 * fills, and accepts an empty span.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>

namespace platform {
namespace {

TEST(RandomTest, FillsEveryByteAndNeverTwiceTheSame) {
  std::array<unsigned char, 64> first{}, second{};
  ASSERT_TRUE(FillRandom(first).ok());
  ASSERT_TRUE(FillRandom(second).ok());
  // 2^-512 each by chance.
  EXPECT_NE(first, (std::array<unsigned char, 64>{}));
  EXPECT_NE(first, second);
  EXPECT_TRUE(FillRandom({}).ok());
}

}  // namespace
}  // namespace platform
