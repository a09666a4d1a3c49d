#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Object;

/// A springboard among the jumpers. The springboard created last is the one a perfect launch
/// addresses.
class SkateTramplin : public Component {
 public:
  /// The springboard created last; null before the first one and once the last one created is
  /// destroyed, so a caller checks it.
  static SkateTramplin* Instance;

  /// A confetti effect object; the game only ever hides it.
  Ref<Object> m_confetti;

  SkateTramplin();
  ~SkateTramplin() override;

  void Awake() override;
  /// The perfect launch's springboard effect.
  void EnableFX();
};

}  // namespace zv
