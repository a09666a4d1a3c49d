#pragma once

#include <cstdint>

namespace zv::HashNoise {

/// Numbers that look random but are a fixed function of their index and salt: the same on every
/// run, build and machine. The effects and the scenery scatter with these instead of the engine's
/// generator, whose sequence every run's course depends on: a draw for a dust puff would move the
/// obstacles of the rest of the run.

/// Radians between neighbours that spread any number of them evenly round a circle, never in
/// rows: the golden angle.
inline constexpr float kGoldenAngle = 2.3999632f;

/// A value in [0, 1) for `index` under `salt`.
float Unit(std::uint32_t index, std::uint32_t salt);
/// A value in [a, b) for `index` under `salt`.
float Range(float a, float b, std::uint32_t index, std::uint32_t salt);

}  // namespace zv::HashNoise
