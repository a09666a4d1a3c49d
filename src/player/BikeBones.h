#pragma once

#include <array>

#include "platform/core/Ref.h"

namespace zv {

class Object;

/// The parts of a bicycle, in declared order: frame, rear wheel, pedals, handlebar, front wheel.
struct BikeBones {
  Ref<Object> Body;
  Ref<Object> Koleso2;
  Ref<Object> Pedali;
  Ref<Object> Steering;
  Ref<Object> Koleso1;

  std::array<const Ref<Object>*, 5> All() const {
    return {&Body, &Koleso2, &Pedali, &Steering, &Koleso1};
  }
};

}  // namespace zv
