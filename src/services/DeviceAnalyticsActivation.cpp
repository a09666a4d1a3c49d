/*
 * Passes the configured key to the device-analytics SDK on Awake, even when that key is empty.
 */
#include "services/DeviceAnalyticsActivation.h"

#include "platform/core/Platform.h"
#include "platform/services/DeviceAnalyticsSdk.h"
#include "services/AdsConfig.h"

namespace zv {

void DeviceAnalyticsActivation::Awake() {
  if (DeviceAnalyticsSdk* sdk = Platform::Services().deviceAnalytics) {
    sdk->Initialize(AdsConfig::DeviceAnalyticsKey());
  }
}

}  // namespace zv
