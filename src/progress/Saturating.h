#pragma once

#include <cstdint>
#include <limits>

namespace zv {

/// Balances, levels and counters stop at the ends of their range instead of wrapping round: a
/// sum or product worked out in 64 bits comes back to an int held to the int's range.
inline int ClampToInt(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

inline int SaturatingAdd(int a, int b) { return ClampToInt(std::int64_t{a} + b); }

}  // namespace zv
