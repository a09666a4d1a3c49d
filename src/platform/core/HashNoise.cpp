#include "platform/core/HashNoise.h"

namespace zv::HashNoise {

float Unit(std::uint32_t index, std::uint32_t salt) {
  // The finaliser of MurmurHash3 over the index mixed with the salt: every bit of both reaches
  // every bit of the result.
  std::uint32_t h = index * 0x9E3779B9u ^ (salt + 0x7F4A7C15u + (index << 6) + (index >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  // 24 bits: exactly representable as a float below 1.
  return static_cast<float>(h >> 8) / 16777216.0f;
}

float Range(float a, float b, std::uint32_t index, std::uint32_t salt) {
  return a + (b - a) * Unit(index, salt);
}

}  // namespace zv::HashNoise
