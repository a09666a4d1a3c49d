#include "services/QualitySwitcher.h"

#include <string>

#include "debug/OutTo.h"
#include "platform/core/Device.h"
#include "platform/core/Platform.h"
#include "platform/render/QualitySettings.h"
#include "progress/Stats.h"

namespace zv {
namespace {

constexpr const char* kTestKey = "quality_test";

}  // namespace

void QualitySwitcher::Start() {
  Stats& stats = Stats::Instance();
  if (stats.GetParamInt(kTestKey, 0) == 0) {
    OutTo::Out(0, "quality_test // START");
    InvokeRepeating(&QualitySwitcher::proc, m_delayTime, kSampleInterval);
    m_startTime = static_cast<float>(time().time) + m_delayTime;
  }
  stats.SetParam(kTestKey, 1);
}

void QualitySwitcher::proc() {
  // A frame of no length carries no rate; it is not a sample.
  const double frameTime = time().unscaledFrameDelta;
  if (frameTime > 0.0) {
    const double rate = 1.0 / frameTime;
    // The whole part of the rate is below the threshold exactly when the rate is.
    if (rate < m_minFPS) {
      const int fps = static_cast<int>(rate);
      ++m_counterMins;
      OutTo::Out(0, "min FPS " + std::to_string(fps));
      if (m_counterMins >= m_numMinimals) {
        QualitySettings& settings = QualitySettings::Current();
        settings.SetQualityLevel(settings.GetQualityLevel() - 1);
        CancelInvoke(&QualitySwitcher::proc);
        const Device* device = Platform::Services().device;
        OutTo::Out(0, "change Quality Level");
        OutTo::Out(0, "dev_model " + (device ? device->model : std::string()) + " / dev_name " +
                          (device ? device->name : std::string()));
      }
    }
  }
  if (time().time - m_startTime > m_analyzeTime) CancelInvoke(&QualitySwitcher::proc);
}

}  // namespace zv
