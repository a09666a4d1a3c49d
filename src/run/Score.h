#pragma once

namespace zv {

/// The score of a run that ended at `distance` metres: its whole metres, truncated toward zero,
/// 0 when negative or not a number, held within the int range. Every screen shows a distance
/// through it, so what it shows is what the record stores.
int ScoreOf(float distance);

}  // namespace zv
