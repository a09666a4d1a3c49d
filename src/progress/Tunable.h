#pragma once

namespace zv {

// A designer value is declared once, as a row of a list macro:
//
//   X(type, name, built-in value, lowest, highest)
//
// The name is the member's and the designers' file's key; the list makes the struct's members
// (ZV_TUNABLE_MEMBER) and the loader reads every row over its built-in value, refusing values
// outside [lowest, highest]. A value with commas is written in parentheses.

/// The largest magnitude a designers' file may give a value (a scalar, or each axis of a
/// vector): far beyond any tuning, it keeps a slip of the keyboard from building a world
/// kilometres long or launching the rider at an infinite speed.
inline constexpr double kTunableMax = 100000.0;

#define ZV_TUNABLE_MEMBER(type, name, value, lowest, highest) type name = value;

}  // namespace zv
