#pragma once

#include <cstdint>

namespace zv::Random {

/// Seeds the engine-wide generator. The game never calls this: tests and `--seed` do.
void Seed(std::uint64_t seed);
/// A float in the closed range [a, b].
float Range(float a, float b);
/// An integer in the half-open range [a, b); a when b <= a.
int Range(int a, int b);
/// A float in [0, 1].
float Value();

}  // namespace zv::Random
