#pragma once

#include <memory>

namespace zv {

class AnimatorController;

/// The rider's animator states: waiting on the bicycle, the start, pedalling, and the flight.
std::shared_ptr<const AnimatorController> RiderCharacterAnimator();
/// The bicycle's: at rest, and its cranks and wheels turning as the rider pedals.
std::shared_ptr<const AnimatorController> RiderBikeAnimator();

}  // namespace zv
