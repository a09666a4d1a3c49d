#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Image;
class Text;

/// The sign that travels with the rider and shows the distance flown, in whole metres, once it
/// exceeds 10 m; it empties itself shortly after the run ends.
class CurrentFlyDistance : public Component {
 public:
  Ref<Text> m_distance;
  /// The text's background picture.
  Ref<Image> m_image;

  void Update() override;

  /// The sign's text for a distance: whole metres, rounded to nearest, then " m".
  static std::string Format(float distance);

 private:
  void Hide();
};

}  // namespace zv
