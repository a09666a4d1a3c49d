#pragma once

#include "platform/core/Ref.h"
#include "ui/Window.h"

namespace zv {

class Button;
class Object;

/// The star-rating request; a high enough rating hands over to the store's in-app review.
class WndRateUS : public Window {
 public:
  /// "rateus_next" once the player rated or declined for good.
  static constexpr int kNever = 999999999;
  /// Opacity of a star that is not chosen.
  static constexpr float kDimStarAlpha = 0.36f;

  /// Its direct children are the star images, in order.
  Ref<Object> m_stars;
  Ref<Button> m_btnRateUs;
  int m_starsRate = 0;
  int m_startLevel = 0;

  /// Remembers the level at boot.
  void Init();
  bool CanShow(bool force) const;
  void EnableStars(int num);
  void onShowWnd() override;
  void onClickRate(int num);
  void onClickRateUS();
  void onClickClose();
  void CloseMe();
};

}  // namespace zv
