#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Image;
class Object;
class Text;

/// The sign standing at the best distance so far; its glow burns while the rider has not yet
/// flown past it.
class MaxFlyDistance : public Component {
 public:
  Ref<Text> m_distance;
  Ref<Image> m_image;
  /// The 3D text standing in the world.
  Ref<Object> m_meshText;
  Ref<Object> m_glow;
  /// The stored best distance when the sign started, in metres.
  float m_maxDistance = 0.0f;

  void Start() override;
  void Update() override;
};

}  // namespace zv
