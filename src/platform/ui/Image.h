#pragma once

#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"

namespace zv {

/// A filled rectangle: a flat or rounded panel, or a named picture, tinted by its colour. The
/// fill amount crops it (fuel bars, timers) from the fill origin.
class Image : public Graphic {
 public:
  enum class FillMethod { Horizontal, Vertical, Radial };

  /// A picture by name (drawn by the renderer from its own art); empty: a plain panel.
  std::string picture;
  /// Corner radius in reference pixels (0: square corners).
  float cornerRadius = 0.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0..1; 1 draws the whole image.
  float fillAmount = 1.0f;
  /// A picture of its own: a GL texture (top row first) drawn over the whole rectangle, tinted
  /// by the colour; 0: none. The texture's owner keeps it alive while the image shows it.
  unsigned texture = 0;
  /// A material of its own (a gradient background); null: the toolkit's default look.
  std::shared_ptr<Material> material;

  void SetFillAmount(float amount);
};

}  // namespace zv
