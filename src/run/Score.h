#pragma once

#include <string>

namespace zv {

/// The score of a run that ended at `distance` metres: its whole metres, truncated toward zero,
/// 0 when negative or not a number, held within the int range. It is what the run pays and
/// reports; screens show `ShownMetres` instead.
int ScoreOf(float distance);

/// A distance as every screen shows it: the nearest whole metre, halves away from zero, 0 when
/// negative or not a number, held within the int range. One rounding for all screens, so a
/// record never reads short of the best it set.
int ShownMetres(float distance);

/// `mask` (its "{0}" the number, as "{0} m") filled with the shown metres of `distance`.
std::string MetresText(const std::string& mask, float distance);

}  // namespace zv
