#include "platform/core/Random.h"

#include <random>

namespace zv::Random {
namespace {
// mt19937 output is the same on every platform; the distributions below are our own so that
// a seed gives the same game everywhere.
std::mt19937& Engine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}
}  // namespace

void Seed(std::uint64_t seed) {
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  Engine().seed(seq);
}

float Value() {
  return static_cast<float>(static_cast<double>(Engine()()) / static_cast<double>(0xFFFFFFFFu));
}

float Range(float a, float b) {
  const float v = a + (b - a) * Value();
  // Rounding must not step outside the closed range.
  if (a <= b) return v < a ? a : (v > b ? b : v);
  return v > a ? a : (v < b ? b : v);
}

int Range(int a, int b) {
  if (b <= a) return a;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t r;
  do {
    r = Engine()();
  } while (r >= limit);
  return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

}  // namespace zv::Random
