/*
 * Pins int arithmetic that stops at the ends of the int range instead of wrapping, both for
 * narrowing a 64-bit value and for adding two ints.
 */
#include "progress/Saturating.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace zv {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(SaturatingTest, SumsAndProductsStopAtTheEndsOfTheIntRange) {
  // Widened to 64 bits before the addition, since kMax + 1 in plain int would itself overflow.
  EXPECT_EQ(ClampToInt(std::int64_t{kMax} + 1), kMax);
  EXPECT_EQ(ClampToInt(std::int64_t{kMax} * 3), kMax);
  EXPECT_EQ(ClampToInt(std::int64_t{kMin} - 1), kMin);
  EXPECT_EQ(ClampToInt(-12345), -12345);
  EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
  EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
  EXPECT_EQ(SaturatingAdd(kMax, kMin), -1);
  EXPECT_EQ(SaturatingAdd(40, 2), 42);
}

}  // namespace
}  // namespace zv
