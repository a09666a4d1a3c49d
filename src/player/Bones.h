#pragma once

#include <array>

#include "platform/core/Ref.h"

namespace zv {

class Object;

/// A rider skeleton by bone, in declared order.
struct Bones {
  Ref<Object> root;
  Ref<Object> hips;
  Ref<Object> spine;
  Ref<Object> uperArmL;
  Ref<Object> foreArmL;
  Ref<Object> uperArmR;
  Ref<Object> foreArmR;
  Ref<Object> head;
  Ref<Object> upperLegL;
  Ref<Object> lowerLegL;
  Ref<Object> upperLegR;
  Ref<Object> lowerLegR;

  /// Every bone but the root, in declared order.
  std::array<const Ref<Object>*, 11> Joined() const {
    return {&hips, &spine,     &uperArmL,  &foreArmL,  &uperArmR, &foreArmR,
            &head, &upperLegL, &lowerLegL, &upperLegR, &lowerLegR};
  }
};

}  // namespace zv
