#pragma once

#include "platform/core/Scene.h"

namespace zv {

class DownCircle;
class Object;

/// The designers' values of the ground circle.
struct CircleSettings {
  float m_minScale = 0.2f;
  float m_maxScale = 1.0f;
  float m_maxScaleHeight = 20.0f;
};

/// The sign that travels with the rider: a background picture and the distance text.
Template CurrentFlySignTemplate();
/// The sign at the best distance: picture, label text, 3D text and glow.
Template MaxFlySignTemplate();
/// Makes `circle` the ground circle under the flying rider.
DownCircle& BuildGroundCircle(Object& circle, const CircleSettings& settings);

}  // namespace zv
