#include "services/AutoQuality.h"

#include <cmath>
#include <string>

#include "debug/OutTo.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderScale.h"
#include "platform/store/PrefStore.h"
#include "progress/Stats.h"
#include "services/ResolutionTuner.h"

namespace zv {
namespace {

constexpr const char* kFpsKey = "FPS";

}  // namespace

AutoQuality* AutoQuality::Instance = nullptr;

AutoQuality::~AutoQuality() {
  // Another AutoQuality may have taken over Instance since, and it must stay published.
  if (Instance == this) Instance = nullptr;
}

void AutoQuality::Awake() {
  Instance = this;
  if (!ApplyStoredRate(Platform::Prefs())) StartRoutine(Measure());
}

bool AutoQuality::ApplyStoredRate(const PrefStore& prefs) {
  const int storedFps = prefs.GetInt(kFpsKey, 0);
  // Zero doubles as "nothing stored", so a stored rate of 0 leads to a new measurement.
  if (storedFps == 0) return false;
  ApplyRenderFeatures(storedFps);
  return true;
}

void AutoQuality::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AutoQuality::ApplyRenderFeatures(int fps) {
  QualitySettings& settings = QualitySettings::Current();
  const bool rich = fps >= kFeaturesFps;
  settings.SetAntiAliasing(0);
  settings.SetAnisotropicFiltering(rich);
  settings.SetShadows(rich ? ShadowQuality::HardOnly : ShadowQuality::Disable);
  settings.SetFog(rich);
  settings.SetShadowDistance(0.0f);
}

Routine AutoQuality::Measure() {
  m_measuring = true;
  co_await WaitSeconds(kWarmUpTime);

  float testTime = m_testTime;
  if (!std::isfinite(testTime) || testTime <= 0.0f) {
    Log::Warn("quality: measurement time {} is not a duration; measuring for {} s", testTime,
              kDefaultTestTime);
    testTime = kDefaultTestTime;
  }
  // A rate too low for the features is only stored when a second measurement agrees: one slow
  // stretch (a busy moment of the device) does not cost every later start its features.
  for (int round = 1;; ++round) {
    // The drawing scale is fitted first: the features are measured at the scale that stays.
    while (!ResolutionTuner::Settled()) co_await WaitFrames(1);
    // Real frame lengths: a paused game (time scale 0) still draws frames at the device's rate,
    // and a stall in the background shows as one long frame instead of vanishing in the cap of
    // scaled time. A change of the drawing scale starts the count again.
    int frames = 0;
    double elapsed = 0.0;
    std::uint64_t scaleChange = RenderScale::Current().changeCount();
    while (elapsed + GameTime::kSlack < testTime) {
      co_await WaitFrames(1);
      if (RenderScale::Current().changeCount() != scaleChange) {
        scaleChange = RenderScale::Current().changeCount();
        frames = 0;
        elapsed = 0.0;
        continue;
      }
      ++frames;
      elapsed += time().unscaledFrameDelta;
    }
    const int fps = static_cast<int>(frames / static_cast<double>(testTime));
    ApplyRenderFeatures(fps);
    // No frame at all (the application sat in the background) is no measurement: 0 is stored,
    // which the next launch measures again.
    if (fps > 0 && fps < kFeaturesFps && round < kLowRounds) {
      Log::Info("quality: {} frames a second; the features are off while it is measured again",
                fps);
      continue;
    }
    m_measuring = false;
    Stats::Instance().SetParam(kFpsKey, fps);
    const Device* device = Platform::Services().device;
    OutTo::Out(0, "fps " + std::to_string(fps) + " / dev_model " +
                      (device ? device->model : std::string()) + " / dev_name " +
                      (device ? device->name : std::string()));
    co_return;
  }
}

}  // namespace zv
