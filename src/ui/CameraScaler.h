#pragma once

#include "platform/core/Component.h"

namespace zv {

/// Fits the camera to the screen: tall screens get a wider vertical view. Also tells windows
/// whether the device is one of the tall notched phones whose top area they leave free.
class CameraScaler : public Component {
 public:
  /// Screens at most this narrow (short side / long side) get the wide view.
  static constexpr float kTallRatio = 0.55f;
  /// The vertical field of view of tall screens, in degrees.
  static constexpr float kTallFieldOfView = 74.0f;

  /// Short side / long side of the screen in pixels; 1 when the size is unknown or not positive.
  static float ScreenRatio();
  /// The screen size in pixels, from the device (540x960 when there is none).
  static int ScreenWidth();
  static int ScreenHeight();

  // Known notched screens, by exact resolution in either orientation.
  static bool isIPhoneXR();
  static bool isIPhoneX();
  static bool isIPhoneXSMax();
  static bool isIPhone12();
  static bool isIPhone12Max();
  static bool isIPhone15();
  static bool isIPhone15Max();
  /// Any of the notched screens above.
  static bool isIPhoneXSeries();

  void Awake() override;

 private:
  static bool IsScreen(int shortSide, int longSide);
};

}  // namespace zv
