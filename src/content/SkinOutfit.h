#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Object;

/// Sits on one skin's object of the rider rig. A skin dresses several bones, but the rig switches
/// only the skin's own object on and off: this component follows it, showing the skin's parts on
/// the other bones while it is on and hiding them while it is off, and moves the hat's mount to
/// where this skin's head wears a hat.
class SkinOutfit : public Component {
 public:
  /// The skin's parts that hang under other bones than its own object.
  std::vector<Ref<Object>> m_parts;
  /// The hat's mount point and its place on this skin's head; no mount: the hat stays put.
  Ref<Object> m_hatRoot;
  glm::vec3 m_hatPosition{0.0f};

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowParts(bool shown);
};

}  // namespace zv
