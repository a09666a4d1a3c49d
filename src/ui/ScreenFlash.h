#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Image;

/// A flash of light over the whole run view: its image (on the same object, touches passing
/// through) lights up at once and fades out, on real time, then is not drawn at all.
class ScreenFlash : public Component {
 public:
  /// No flash lasts longer than this, in seconds.
  static constexpr float kMaxSeconds = 0.3f;

  Ref<Image> m_image;

  void Awake() override;
  void Update() override;

  /// Lights the view with `colour` (its alpha the peak opacity) fading out over `seconds`.
  void Flash(glm::vec4 colour, float seconds);
  /// The opacity now; 0 once the flash is over.
  float opacity() const;
  bool active() const { return m_left > 0.0f; }

 private:
  void Show();

  glm::vec4 m_colour{1.0f};
  float m_seconds = 0.0f;
  float m_left = 0.0f;
};

}  // namespace zv
