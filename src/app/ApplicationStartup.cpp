// The application's start-up wiring: the platform services of one launch, in the order they
// depend on each other, and Boot, which builds the game on them.
#include "app/Application.h"

#include <cstdlib>
#include <exception>
#include <random>

#include "app/AnalyticsLink.h"
#include "app/DriverState.h"
#include "app/PhotoCamera.h"
#include "app/RemoteConfigSource.h"
#include "app/ReplayRecorder.h"
#include "content/BootScene.h"
#include "content/SoundsContent.h"
#include "flow/GameManager.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlRenderer.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/ConsentFlow.h"
#include "platform/services/DeviceAnalyticsSdk.h"
#include "platform/services/InAppReview.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/ProductAnalyticsSdk.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/services/SdlHaptics.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/TrustedClock.h"
#include "platform/services/WebHaptics.h"
#include "platform/store/MemoryPrefStore.h"
#include "platform/store/SqlitePrefStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/WebFonts.h"
#include "progress/Stats.h"
#include "services/AutoQuality.h"
#include "ui/UIProc.h"
#include "world/RunGhost.h"

namespace zv {

namespace {
/// Present (1) in a save that developer options have touched.
constexpr const char* kDebugSaveKey = "debug_save";
}  // namespace

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return (std::filesystem::path(xdg) / "zorvane").string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (std::filesystem::path(home) / ".local" / "share" / "zorvane").string();
  }
  return "zorvane-data";
}

Application::Application(const AppOptions& options, SceneBuilder buildScene)
    : m_options(options), m_buildScene(std::move(buildScene)) {
  ResolveOptions();
  const std::filesystem::path dataDir = OpenDataDirectory();
  OpenStore(dataDir);
  // The record's ghost lives beside the save, and goes with a save kept in memory.
  RunGhost::SetFolder(m_options.memoryStore ? std::filesystem::path() : dataDir);
  OpenDeviceAndWindow();
  MakeSceneAndClock();
  m_review = std::make_unique<InAppReview>();
  const auto [audio, haptics] = OpenSoundAndRumble();
  MakeSdks(dataDir);
  Platform::Install(PlatformServices{.prefs = m_prefs.get(),
                                     .remote = m_remote.get(),
                                     .clock = m_clock.get(),
                                     .device = m_device.get(),
                                     .review = m_review.get(),
                                     .audio = audio,
                                     .haptics = haptics,
                                     .consent = m_consent.get(),
                                     .ads = m_ads.get(),
                                     .attribution = m_attribution.get(),
                                     .productAnalytics = m_productAnalytics.get(),
                                     .deviceAnalytics = m_deviceAnalytics.get(),
                                     .social = m_social.get(),
                                     .localizer = m_localizer.get(),
                                     .fonts = m_fonts.get()});
}

void Application::ResolveOptions() {
  if (m_options.dataDir.empty()) m_options.dataDir = DefaultDataDir();
  if (!m_options.recordPath.empty()) {
    // A recording names its seed and its start time, so that a replay can give them back.
    if (!m_options.seed)
      m_options.seed = (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
    if (!m_options.startTicks) m_options.startTicks = DateTime::SystemNowLocal().ticks;
  }
  if (m_options.seed) Random::Seed(*m_options.seed);
}

std::filesystem::path Application::OpenDataDirectory() const {
  const std::filesystem::path dataDir(m_options.dataDir);
  std::error_code ec;
  // The player's own: made private when created here, and the default one made private if an
  // older version left it open (a directory named on the command line is left as it is).
  const bool created = !std::filesystem::exists(dataDir, ec);
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("cannot create the data directory {}: {}", dataDir.string(), ec.message());
  } else if (created || m_options.dataDir == DefaultDataDir()) {
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, ec);
  }
  return dataDir;
}

void Application::OpenStore(const std::filesystem::path& dataDir) {
  if (m_options.memoryStore) {
    m_prefs = std::make_unique<MemoryPrefStore>();
  } else {
    m_prefs = std::make_unique<SqlitePrefStore>(dataDir / SqlitePrefStore::kFileName);
  }
  if (m_options.debugSave || m_options.dev || m_options.clockOffset != 0.0) {
    MarkDebugSave();
    m_prefs->Save();
  }
  m_remote = RemoteConfigSource::Open(m_options.remoteConfig, m_options.shippedRemoteConfig,
                                      dataDir, m_remoteFetcher, m_remotePath);
}

void Application::OpenDeviceAndWindow() {
  m_device = std::make_unique<Device>();
  m_device->screenWidth = m_options.width;
  m_device->screenHeight = m_options.height;
  m_device->language = m_options.locale.empty() ? Device::LanguageFromEnvironment()
                                                : Device::LanguageFromLocale(m_options.locale);
  m_device->developmentBuild = m_options.dev;
  m_device->headless = m_options.headless;
  m_device->launchOpener = !m_options.headless;
#ifdef __EMSCRIPTEN__
  // A page is closed by its browser, never by itself.
  m_device->canQuit = false;
#endif
  m_device->quit = [this] { Quit(); };

  m_localizer = std::make_unique<Localizer>();
  // Headless runs measure texts with the same font, so they lay out as the window does.
  m_fonts = std::make_unique<TextRasterizer>();
#ifdef __EMSCRIPTEN__
  WebFonts::Attach(m_fonts.get());
  m_localizer->SetListener(&WebFonts::OnLanguage);
#endif
  if (m_options.headless) return;
  // The window opens with the render features a returning player's device was given.
  AutoQuality::ApplyStoredRate(*m_prefs);
  m_window = GameWindow::Open("Zorvane", m_options.width, m_options.height);
  if (!m_window) {
    Log::Warn("no game window; running without drawing, in real time");
    return;
  }
  m_renderer = std::make_unique<GlRenderer>();
  m_ui = std::make_unique<UiRenderer>(*m_fonts);
  m_ui->SetModelRenderer(m_renderer.get());
  m_photo = std::make_unique<PhotoCamera>(*m_renderer, *m_fonts);
  const glm::ivec2 size = m_window->drawableSize();
  m_device->screenWidth = size.x;
  m_device->screenHeight = size.y;
}

void Application::MakeSceneAndClock() {
  m_scene = std::make_unique<Scene>();
  m_loop = std::make_unique<MainLoop>(*m_scene, m_input);
  // Touches go to the interface's hit testing, which hands the rest to the play area.
  m_input.SetPointerHandler([](const PointerEvent& e) {
    if (EventSystem* events = EventSystem::current) events->HandlePointer(e);
  });
  m_loop->SetPhysicsStep([scene = m_scene.get()](float dt) { PhysicsWorld::For(*scene).Step(dt); });
  Scene* scene = m_scene.get();
  std::function<DateTime()> systemNow = &DateTime::SystemNowLocal;
  if (m_options.startTicks) systemNow = [ticks = *m_options.startTicks] { return DateTime{ticks}; };
  m_clock = std::make_unique<TrustedClock>(
      m_prefs.get(), [scene] { return scene->time().realtimeSinceStartup; }, systemNow);
  if (m_options.clockOffset != 0.0) m_clock->AddOffset(m_options.clockOffset);
}

std::pair<AudioBackend*, Haptics*> Application::OpenSoundAndRumble() {
  m_audio = std::make_unique<NullAudioBackend>();
  m_haptics = std::make_unique<NullHaptics>();
  AudioBackend* audio = m_audio.get();
  Haptics* haptics = m_haptics.get();
  if (!m_options.headless || m_options.mixerWhenHeadless) {
    std::vector<SoundSynth::ClipRequest> clips;
    for (const SoundSettings& sound : LoadSounds(SoundsPath())) {
      clips.push_back({sound.key, sound.length, sound.loop});
    }
    m_mixer = std::make_unique<MixerAudioBackend>();
    // A window's first frame does not wait for the sounds: they are made meanwhile.
    m_mixer->Open(clips, m_options.headless ? MixerAudioBackend::Synthesis::Now
                                            : MixerAudioBackend::Synthesis::Background);
    audio = m_mixer.get();
  }
  if (!m_options.headless) {
#ifdef __EMSCRIPTEN__
    m_rumble = std::make_unique<WebHaptics>();
#else
    m_rumble = std::make_unique<SdlHaptics>();
#endif
    haptics = m_rumble.get();
  }
  return {audio, haptics};
}

void Application::MakeSdks(const std::filesystem::path& dataDir) {
  m_consent = std::make_unique<ConsentFlow>();
  m_consent->SetMode(ConsentFlow::ParseMode(m_options.consent).value_or(ConsentFlow::Mode::Ask));
  m_consent->SetScene(m_scene.get());
  m_ads = std::make_unique<RewardedVideoSdk>();
  m_ads->SetMode(
      RewardedVideoSdk::ParseMode(m_options.ads).value_or(RewardedVideoSdk::Mode::Normal));
  m_ads->SetScene(m_scene.get());
  m_attribution = std::make_unique<AttributionSdk>(dataDir);
  m_productAnalytics = std::make_unique<ProductAnalyticsSdk>(dataDir);
  m_deviceAnalytics = std::make_unique<DeviceAnalyticsSdk>(dataDir);
  m_social = std::make_unique<SocialSdk>(dataDir);
  // Nothing of the player's play leaves before the consent answer: until it, events wait.
  m_attribution->HoldUntilConsent();
  m_productAnalytics->HoldUntilConsent();
  m_deviceAnalytics->HoldUntilConsent();
}

void Application::MarkDebugSave() {
  // Balances and times of a save touched by developer tools mean nothing: it says so, for good.
  if (m_prefs->GetInt(kDebugSaveKey, 0) == 1) return;
  Log::Warn("the save is marked as a debug save from now on");
  m_prefs->SetInt(kDebugSaveKey, 1);
}

bool Application::Boot() {
  nlohmann::json storeBeforeBoot = StoreSnapshot();
  try {
    // The store fixes the first-start day before any game code reads it.
    Stats::Instance().SetDebugLines(&m_consoleLines);
    m_remote->Load();
    const std::string collector = !m_options.analytics.empty()
                                      ? m_options.analytics
                                      : m_remote->GetString(AnalyticsLink::kUrlSetting, "");
    m_analyticsLink = AnalyticsLink::Start(
        collector, m_options.dataDir,
        {m_productAnalytics.get(), m_deviceAnalytics.get(), m_attribution.get()});
    if (!m_options.recordPath.empty()) StartRecording(std::move(storeBeforeBoot));
    if (m_buildScene) {
      m_buildScene(*m_scene);
    } else {
      BuildBootScene(*m_scene);
    }
  } catch (const std::exception& e) {
    return FailBoot(std::string("the scene could not be built: ") + e.what());
  }
  // Without these nothing answers a tap: a game that cannot be played says so and stops.
  if (!GameManager::Instance) return FailBoot("the scene has no run loop (GameManager)");
  if (!UIProc::Instance()) return FailBoot("the scene has no interface (UIProc)");
  if (m_options.autoplay) SetAutoPlay(true);
  DriverState::AddSections(*this);
  return true;
}

bool Application::FailBoot(std::string reason) {
  m_bootError = std::move(reason);
  Log::Error("start-up failed: {}", m_bootError);
  return false;
}

}  // namespace zv
