/*
 * Widens the camera's vertical field of view once, in Awake, when the screen is narrow enough, and
 * otherwise leaves the camera's own value. The size queries are static and read the device anew on
 * each call, with a default Device as fallback, so they need no component. The ratio and the phone
 * checks both sort the two sides first, which makes them independent of orientation.
 */
#include "ui/CameraScaler.h"

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/render/Camera.h"

namespace zv {
namespace {
/// The size a device reports before anything sets it.
const Device kDefaultDevice;
}  // namespace

int CameraScaler::ScreenWidth() {
  const Device* device = Platform::Services().device;
  return (device ? *device : kDefaultDevice).screenWidth;
}

int CameraScaler::ScreenHeight() {
  const Device* device = Platform::Services().device;
  return (device ? *device : kDefaultDevice).screenHeight;
}

float CameraScaler::ScreenRatio() {
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  // Keeps zero out of the divisor; the answer 1 reads as a square screen, which is never tall.
  if (w <= 0 || h <= 0) return 1.0f;
  return static_cast<float>(std::min(w, h)) / static_cast<float>(std::max(w, h));
}

bool CameraScaler::IsScreen(int shortSide, int longSide) {
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  return std::min(w, h) == shortSide && std::max(w, h) == longSide;
}

bool CameraScaler::isIPhoneXR() { return IsScreen(828, 1792); }
bool CameraScaler::isIPhoneX() { return IsScreen(1125, 2436); }
bool CameraScaler::isIPhoneXSMax() { return IsScreen(1242, 2688); }
bool CameraScaler::isIPhone12() { return IsScreen(1170, 2532); }
bool CameraScaler::isIPhone12Max() { return IsScreen(1284, 2778); }
bool CameraScaler::isIPhone15() { return IsScreen(1179, 2556); }
bool CameraScaler::isIPhone15Max() { return IsScreen(1290, 2796); }

bool CameraScaler::isIPhoneXSeries() {
  return isIPhoneXR() || isIPhoneX() || isIPhoneXSMax() || isIPhone12() || isIPhone12Max() ||
         isIPhone15() || isIPhone15Max();
}

void CameraScaler::Awake() {
  // ScreenRatio would answer 1 here and also leave the camera alone; testing first lets the log
  // tell an unusable size from an ordinary screen.
  if (ScreenWidth() <= 0 || ScreenHeight() <= 0) {
    Log::Warn("CameraScaler: the screen size {}x{} is not positive; the field of view stays",
              ScreenWidth(), ScreenHeight());
    return;
  }
  // 1125x2436 gives about 0.46 and goes on to the wide view, while 1080x1920 gives 0.5625 and
  // returns here.
  if (ScreenRatio() > kTallRatio) return;
  Camera* camera = object().GetComponent<Camera>();
  if (!camera) {
    Log::Error("CameraScaler on '{}' has no camera beside it; nothing to widen", object().name());
    return;
  }
  camera->fieldOfView = kTallFieldOfView;
}

}  // namespace zv
