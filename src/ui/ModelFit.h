#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Object;

/// On the object a presented model stands under (a pedestal's turning root): fits each new
/// model to the slot, whatever its own size. The model's parts are scaled together so that it
/// stands `m_height` tall, or turns within `m_radius` of the root's up axis when that is the
/// tighter, its base on the root's origin plane and its middle on the axis. The model's own pose
/// (where it stands, its scale and turn under the root) is left as its presenter set it.
class ModelFit : public Component {
 public:
  /// Height and turning radius of the slot, in the root's own units.
  float m_height = 1.0f;
  float m_radius = 1.0f;
  /// Where the model's base stands on the root's up axis, in the root's units.
  float m_baseY = 0.0f;

  /// The model's bounds in the root's space: the boxes of its drawn parts.
  struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool empty = true;
  };

  void LateUpdate() override;
  /// Fits `model` (a child of this object) now; a model without drawn parts is left alone.
  void Fit(Object& model);
  /// The bounds of `model`'s drawn parts in this object's space.
  Bounds Measure(const Object& model) const;

 private:
  Ref<Object> m_fitted;
};

}  // namespace zv
