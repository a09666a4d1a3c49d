#include "services/DeviceAnalyticsActivation.h"

#include "platform/DeviceAnalyticsSdk.h"
#include "platform/Platform.h"
#include "services/AdsConfig.h"

namespace zv {

void DeviceAnalyticsActivation::Awake() {
  if (DeviceAnalyticsSdk* sdk = Platform::Services().deviceAnalytics) {
    sdk->Initialize(AdsConfig::DeviceAnalyticsKey());
  }
}

}  // namespace zv
