#pragma once

#include <limits>

namespace zv {

// A designer value is declared once, as a row of a list macro:
//
//   X(type, name, built-in value, lowest, highest)
//
// The name is the member's and the designers' file's key; the list makes the struct's members
// (ZV_TUNABLE_MEMBER) and the loader reads every row over its built-in value, refusing values
// outside [lowest, highest]. A value with commas is written in parentheses.

/// The largest value a designers' file may give a scalar: far beyond any tuning, it keeps a
/// slip of the keyboard from building a world kilometres long.
inline constexpr double kTunableMax = 100000.0;
/// The bound of a value without a range (the axes of a vector): any finite number.
inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

#define ZV_TUNABLE_MEMBER(type, name, value, lowest, highest) type name = value;

}  // namespace zv
