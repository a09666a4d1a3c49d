/*
 * Keeps one process-wide set of borrowed service pointers, filled by Install and cleared by
 * Uninstall. The named accessors assert that their pointer is set and return it as a reference, so
 * game code needs no null checks. The localizer and fonts are optional and have no accessor:
 * callers read them through Services and must handle null.
 */
#include "platform/core/Platform.h"

#include <cassert>

namespace zv::Platform {
namespace {
// Every pointer is null until Install is called.
PlatformServices g_services;
}

// Replaces the whole set instead of merging: a service left null in `services` is no longer
// installed afterwards.
void Install(const PlatformServices& services) { g_services = services; }
void Uninstall() { g_services = {}; }
// Refers to the live set, so a reference kept by a caller shows later installs and uninstalls.
const PlatformServices& Services() { return g_services; }

// The service must be installed before this call; the assertion checks that only in builds without
// NDEBUG. The same holds for the accessors below.
PrefStore& Prefs() {
  assert(g_services.prefs && "no preference store installed");
  return *g_services.prefs;
}
RemoteSettings& Remote() {
  assert(g_services.remote && "no remote settings installed");
  return *g_services.remote;
}
TrustedClock& Clock() {
  assert(g_services.clock && "no trusted clock installed");
  return *g_services.clock;
}
Device& DeviceInfo() {
  assert(g_services.device && "no device installed");
  return *g_services.device;
}
InAppReview& Review() {
  assert(g_services.review && "no in-app review service installed");
  return *g_services.review;
}

AudioBackend& Audio() {
  assert(g_services.audio && "no audio back end installed");
  return *g_services.audio;
}
Haptics& HapticsDevice() {
  assert(g_services.haptics && "no haptics device installed");
  return *g_services.haptics;
}
ConsentFlow& Consent() {
  assert(g_services.consent && "no consent flow installed");
  return *g_services.consent;
}
RewardedVideoSdk& Ads() {
  assert(g_services.ads && "no rewarded-video SDK installed");
  return *g_services.ads;
}
AttributionSdk& Attribution() {
  assert(g_services.attribution && "no attribution SDK installed");
  return *g_services.attribution;
}
ProductAnalyticsSdk& ProductAnalytics() {
  assert(g_services.productAnalytics && "no product-analytics SDK installed");
  return *g_services.productAnalytics;
}
DeviceAnalyticsSdk& DeviceAnalyticsService() {
  assert(g_services.deviceAnalytics && "no device-analytics SDK installed");
  return *g_services.deviceAnalytics;
}
SocialSdk& Social() {
  assert(g_services.social && "no social SDK installed");
  return *g_services.social;
}

}  // namespace zv::Platform
