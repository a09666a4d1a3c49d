#pragma once

namespace zv {

class PrefStore;
class RemoteSettings;
class TrustedClock;
class Device;
class InAppReview;
class AudioBackend;
class Haptics;
class ConsentFlow;
class RewardedVideoSdk;
class AttributionSdk;
class ProductAnalyticsSdk;
class DeviceAnalyticsSdk;
class SocialSdk;
class Localizer;
class TextRasterizer;

/// The platform services of this process, installed by the application at start-up (or by a
/// test fixture) before any game code runs. The engine layer's static door for game code that
/// the design gives static service calls (the preference store, remote settings, the clock).
struct PlatformServices {
  PrefStore* prefs = nullptr;
  RemoteSettings* remote = nullptr;
  TrustedClock* clock = nullptr;
  Device* device = nullptr;
  InAppReview* review = nullptr;
  AudioBackend* audio = nullptr;
  Haptics* haptics = nullptr;
  ConsentFlow* consent = nullptr;
  RewardedVideoSdk* ads = nullptr;
  AttributionSdk* attribution = nullptr;
  ProductAnalyticsSdk* productAnalytics = nullptr;
  DeviceAnalyticsSdk* deviceAnalytics = nullptr;
  SocialSdk* social = nullptr;
  /// The interface's string table and language (texts read as their keys without one).
  Localizer* localizer = nullptr;
  /// The font the interface is measured and drawn with (no layout check without one).
  TextRasterizer* fonts = nullptr;
};

namespace Platform {

/// Installs the services; pointers are borrowed and must outlive their use.
void Install(const PlatformServices& services);
/// Clears every service (tests, shutdown).
void Uninstall();
const PlatformServices& Services();

PrefStore& Prefs();
RemoteSettings& Remote();
TrustedClock& Clock();
Device& DeviceInfo();
InAppReview& Review();
AudioBackend& Audio();
Haptics& HapticsDevice();
ConsentFlow& Consent();
RewardedVideoSdk& Ads();
AttributionSdk& Attribution();
ProductAnalyticsSdk& ProductAnalytics();
DeviceAnalyticsSdk& DeviceAnalyticsService();
SocialSdk& Social();

}  // namespace Platform
}  // namespace zv
