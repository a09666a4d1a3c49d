/*
 * Turns one Flash call into a fading image: Flash stores the colour and the time, Update counts
 * the time down, and Show writes the resulting opacity to the image and disables it at zero.
 */
#include "ui/ScreenFlash.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace zv {

void ScreenFlash::Awake() {
  if (!m_image) m_image = Ref<Image>(object().GetComponent<Image>());
  Show();
}

void ScreenFlash::Flash(glm::vec4 colour, float seconds) {
  m_colour = colour;
  m_seconds = std::clamp(seconds, 0.0f, kMaxSeconds);
  m_left = m_seconds;
  Show();
}

float ScreenFlash::opacity() const {
  // Written as negated comparisons so that a NaN duration also gives 0, and the division below
  // never sees a zero length.
  if (!(m_left > 0.0f) || !(m_seconds > 0.0f)) return 0.0f;
  // Quick to fade at first, then lingering a little: the eye reads it as a flash.
  const float k = m_left / m_seconds;
  // With alpha 0.8 and 0.05 s left of 0.2 s, k is 0.25 and the opacity is 0.8 * 0.25 * 0.5 = 0.1.
  return m_colour.a * k * std::sqrt(k);
}

void ScreenFlash::Update() {
  if (!(m_left > 0.0f)) return;
  m_left = std::max(0.0f, m_left - time().unscaledDeltaTime());
  // The step that reaches zero still gets here, which is what switches the image off; later frames
  // return early.
  Show();
}

void ScreenFlash::Show() {
  Image* image = m_image.get();
  if (!image) return;
  const float a = opacity();
  image->color = glm::vec4(glm::vec3(m_colour), a);
  if (image->enabled() != (a > 0.0f)) image->SetEnabled(a > 0.0f);
}

}  // namespace zv
