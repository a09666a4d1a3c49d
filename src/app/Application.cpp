#include "app/Application.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <thread>

#include "app/BuildId.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "app/UiAutomation.h"
#include "content/BootScene.h"
#include "content/SoundsContent.h"
#include "run/Data.h"
#include "flow/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/QualitySettings.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "world/CameraController.h"
#include "world/LevelController.h"
#include "world/MapController.h"
#include "ui/UIProc.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/ConsentFlow.h"
#include "platform/services/DeviceAnalyticsSdk.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/services/NullHaptics.h"
#include "platform/services/SdlHaptics.h"
#include "platform/services/ProductAnalyticsSdk.h"
#include "platform/services/RewardedVideoSdk.h"
#include "platform/services/SocialSdk.h"
#include "platform/core/Device.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/UiRenderer.h"
#include "platform/services/InAppReview.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/Random.h"
#include "platform/services/RemoteSettings.h"
#include "platform/store/SqlitePrefStore.h"
#include "platform/services/TrustedClock.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/ADs_Mediation.h"
#include "services/Analytics.h"
#include "services/AutoQuality.h"
#include "services/ProductAnalyticsMan.h"
#include "services/SocialMan.h"
#include "services/SoundsMan.h"
#include "services/Vibro.h"

namespace zv {

namespace {
std::atomic<bool> g_stopRequested{false};
/// Present (1) in a save that developer options have touched.
constexpr const char* kDebugSaveKey = "debug_save";

extern "C" void OnStopSignal(int) { g_stopRequested = true; }

/// The game's process-wide state goes with the application, so that a new one (a test's
/// relaunch) starts as a fresh process would.
void ResetGameStatics() {
  ADs::ResetForTests();
  ADs_Mediation::ResetForTests();
  Analytics::ResetForTests();
  ProductAnalyticsMan::ResetForTests();
  SocialMan::ResetForTests();
  SoundsMan::m_sfxMute = false;
  Vibro::ResetClock();
  QualitySettings::Current().Reset();
}

/// The process's resident memory in kilobytes, from the kernel's account (0 where there is none).
long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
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

Application::Application(const AppOptions& options) : m_options(options) {
  if (m_options.dataDir.empty()) m_options.dataDir = DefaultDataDir();
  if (!m_options.recordPath.empty()) {
    // A recording names its seed and its start time, so that a replay can give them back.
    if (!m_options.seed) m_options.seed = (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
    if (!m_options.startTicks) m_options.startTicks = DateTime::SystemNowLocal().ticks;
  }
  if (m_options.seed) Random::Seed(*m_options.seed);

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

  m_prefs = std::make_unique<SqlitePrefStore>(dataDir / SqlitePrefStore::kFileName);
  if (m_options.debugSave || m_options.dev || m_options.clockOffset != 0.0) {
    // Balances and times of a save touched by developer options mean nothing: it says so.
    if (!m_prefs->HasKey(kDebugSaveKey)) Log::Warn("the save is marked as a debug save from now on");
    m_prefs->SetInt(kDebugSaveKey, 1);
    m_prefs->Save();
  }
  const std::string remotePath = m_options.remoteConfig.empty()
                                     ? (dataDir / "remote-config.json").string()
                                     : m_options.remoteConfig;
  m_remote = std::make_unique<RemoteSettings>(remotePath);
  m_remotePath = remotePath;

  m_device = std::make_unique<Device>();
  m_device->screenWidth = m_options.width;
  m_device->screenHeight = m_options.height;
  m_device->language = m_options.locale.empty() ? Device::LanguageFromEnvironment()
                                                : Device::LanguageFromLocale(m_options.locale);
  m_device->developmentBuild = m_options.dev;
  m_device->headless = m_options.headless;
  m_device->launchOpener = !m_options.headless;

  m_localizer = std::make_unique<Localizer>();
  // Headless runs measure texts with the same font, so they lay out as the window does.
  m_fonts = std::make_unique<TextRasterizer>();
  if (!m_options.headless) {
    // The window opens with the render features a returning player's device was given.
    AutoQuality::ApplyStoredRate(*m_prefs);
    m_window = GameWindow::Open("Zorvane", m_options.width, m_options.height);
    if (m_window) {
      m_renderer = std::make_unique<GlRenderer>();
      m_ui = std::make_unique<UiRenderer>(*m_fonts);
      m_ui->SetModelRenderer(m_renderer.get());
      const glm::ivec2 size = m_window->drawableSize();
      m_device->screenWidth = size.x;
      m_device->screenHeight = size.y;
    } else {
      Log::Warn("no game window; running without drawing, in real time");
    }
  }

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
  m_review = std::make_unique<InAppReview>();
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
    m_mixer->Open(clips);
    audio = m_mixer.get();
  }
  if (!m_options.headless) {
    m_rumble = std::make_unique<SdlHaptics>();
    haptics = m_rumble.get();
  }
  m_consent = std::make_unique<ConsentFlow>();
  m_consent->SetMode(ConsentFlow::ParseMode(m_options.consent).value_or(ConsentFlow::Mode::Ask));
  m_consent->SetScene(m_scene.get());
  m_ads = std::make_unique<RewardedVideoSdk>();
  m_ads->SetMode(RewardedVideoSdk::ParseMode(m_options.ads).value_or(RewardedVideoSdk::Mode::Normal));
  m_ads->SetScene(m_scene.get());
  m_attribution = std::make_unique<AttributionSdk>(dataDir);
  m_productAnalytics = std::make_unique<ProductAnalyticsSdk>(dataDir);
  m_deviceAnalytics = std::make_unique<DeviceAnalyticsSdk>(dataDir);
  m_social = std::make_unique<SocialSdk>(dataDir);
  // Nothing of the player's play leaves before the consent answer: until it, events wait.
  m_attribution->HoldUntilConsent();
  m_productAnalytics->HoldUntilConsent();
  m_deviceAnalytics->HoldUntilConsent();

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

Application::~Application() { Shutdown(); }

bool Application::Boot() {
  nlohmann::json storeBeforeBoot = m_prefs->Snapshot();
  // The store fixes the first-start day before any game code reads it.
  Stats::Instance();
  m_remote->Load();
  if (!m_options.recordPath.empty()) StartRecording(std::move(storeBeforeBoot));
  BuildBootScene(*m_scene);
  if (m_options.autoplay) SetAutoPlay(true);
  AddStateSection("time_scale", [this] { return m_scene->time().timeScale; });
  AddStateSection("data", [] {
    const auto vec = [](const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); };
    return nlohmann::json{{"s_playerPosition", vec(Data::s_playerPosition)},
                          {"s_jumpLinePositionZ", Data::s_jumpLinePositionZ},
                          {"s_firstJumpFactor", Data::s_firstJumpFactor},
                          {"s_velocity", vec(Data::s_velocity)},
                          {"s_discanceInAir", Data::s_discanceInAir},
                          {"s_isGrounded", Data::s_isGrounded},
                          {"s_isGameOver", Data::s_isGameOver},
                          {"s_isButtonPressed", Data::s_isButtonPressed}};
  });
  AddStateSection("rider", [] {
    nlohmann::json out = nlohmann::json::object();
    const PlayerController* rider = PlayerController::Instance;
    if (!rider) return out;
    const auto vec = [](const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); };
    out["m_jumpState"] = rider->m_jumpState;
    out["m_roadState"] = rider->m_roadState;
    out["m_isWaiting"] = rider->m_isWaiting;
    out["m_isOnBike"] = rider->m_isOnBike;
    out["m_isCrashed"] = rider->m_isCrashed;
    out["m_isRocketLaunchUsed"] = rider->m_isRocketLaunchUsed;
    out["m_isOnUpFly"] = rider->m_isOnUpFly;
    if (const Rigidbody* pelvis = rider->m_ragdollPelvis.get()) {
      out["pelvisPosition"] = vec(pelvis->position());
      out["pelvisVelocity"] = vec(pelvis->velocity());
    }
    if (const GameManager* gm = GameManager::Instance) out["fuel"] = gm->m_jetFlyForwardTimer;
    return out;
  });
  AddStateSection("camera", [] {
    nlohmann::json out = nlohmann::json::object();
    const CameraController* rig = CameraController::Instance;
    if (!rig) return out;
    const glm::vec3 p = rig->transform().position();
    out["position"] = nlohmann::json::array({p.x, p.y, p.z});
    if (const Camera* camera = rig->m_camera.get()) {
      out["farClip"] = camera->farClipPlane;
      out["orthographic"] = camera->orthographic;
      out["fieldOfView"] = camera->fieldOfView;
    }
    return out;
  });
  AddStateSection("level", [] {
    nlohmann::json out = nlohmann::json::object();
    const LevelController* level = LevelController::Instance;
    if (!level) return out;
    const auto zs = [](const auto& list) {
      nlohmann::json a = nlohmann::json::array();
      for (const Ref<Object>& o : list) {
        if (o) a.push_back(o->transform().position().z);
      }
      return a;
    };
    out["m_jumpersList"] = zs(level->m_jumpersList);
    out["m_bikeDriversList"] = zs(level->m_bikeDriversList);
    out["m_mapIndex"] = level->m_mapIndex;
    return out;
  });
  AddStateSection("map", [] {
    nlohmann::json out = nlohmann::json::object();
    if (const MapController* map = MapController::Instance) {
      out["m_index"] = map->m_index;
      out["tiles"] = map->m_levelPrefabs.size();
    }
    return out;
  });
  AddStateSection("windows", [this] { return UiAutomation::WindowsState(*m_scene); });
  AddStateSection("ads", [this] {
    return nlohmann::json{{"ready", m_ads->isReady()},
                          {"showing", m_ads->isShowing()},
                          {"impressions", m_ads->impressions()},
                          {"ad_impr_rewarded", Stats::Instance().GetParamInt("ad_impr_rewarded", 0)}};
  });
  AddStateSection("process", [this] {
    return nlohmann::json{{"rss_kb", ResidentKilobytes()},
                          {"objects", m_scene->objectCount()},
                          {"components", m_scene->componentCount()}};
  });
  return true;
}

void Application::RunFrame(double delta) {
  if (m_window) PumpWindow();
  if (delta != kHeadlessFrame) Record("delta", {{"s", delta}});
  m_loop->RunFrame(delta);
  WarnIfUnsaved();
  const double now = m_scene->time().realtimeSinceStartup;
  m_audio->Tick(m_scene->time().unscaledFrameDelta);
  if (m_mixer) m_mixer->Tick(m_scene->time().unscaledFrameDelta);
  m_ads->Tick(now);
  m_productAnalytics->Tick(now);
  m_social->Tick(now);
  m_review->Tick(now);
  if (m_recorder) {
    const nlohmann::json before = m_remote->Values();
    m_remote->Poll(m_scene->time().realtimeSinceStartup);
    // A settings file read again mid-run is an input like any other.
    if (m_remote->Values() != before) Record("remote_all", {{"values", m_remote->Values()}});
    const std::int64_t frame = m_scene->time().frameCount;
    if (frame % ReplayFile::kCheckpointEvery == 0) m_recorder->Checkpoint(frame, PelvisPosition());
  } else {
    m_remote->Poll(m_scene->time().realtimeSinceStartup);
  }
  if (m_window) {
    DrawFrame();
    m_window->Swap();
  }
}

void Application::WarnIfUnsaved() {
  // Told once a launch; the store keeps the progress in memory and tries again at every save.
  if (m_unsavedWarned || !m_prefs->SaveFailing()) return;
  UIProc* ui = UIProc::Instance();
  if (!ui) return;
  m_unsavedWarned = true;
  Log::Error("the save cannot be written; the player is told, and every later save tries again");
  ui->ShowMessage(Localizer::Tr("Your progress cannot be saved right now. Check that the device has free space; the game keeps trying."));
}

void Application::StartRecording(nlohmann::json storeBeforeBoot) {
  const char* locale = nullptr;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!locale && value != nullptr && *value != '\0') locale = value;
  }
  const nlohmann::json options = {
      {"headless", m_options.headless},
      {"dev", m_options.dev},
      {"clockOffset", m_options.clockOffset},
      {"width", m_device->screenWidth},
      {"height", m_device->screenHeight},
      {"locale", !m_options.locale.empty() ? m_options.locale : std::string(locale ? locale : "")},
      {"consent", m_options.consent},
      {"ads", m_options.ads},
      {"autoplay", m_options.autoplay},
      {"mixerWhenHeadless", m_options.mixerWhenHeadless}};
  m_recorder = std::make_unique<ReplayRecorder>(
      m_options.recordPath, nlohmann::json{{"build", BuildId()},
                                           {"seed", *m_options.seed},
                                           {"startTicks", *m_options.startTicks},
                                           {"options", options},
                                           {"remote", m_remote->Values()},
                                           {"store", std::move(storeBeforeBoot)}});
}

void Application::Record(const std::string& kind, nlohmann::json fields) {
  if (m_recorder) m_recorder->Input(m_scene->time().frameCount, kind, std::move(fields));
}

std::optional<glm::vec3> Application::PelvisPosition() const {
  const PlayerController* rider = PlayerController::Instance;
  if (!rider) return std::nullopt;
  const Rigidbody* pelvis = rider->m_ragdollPelvis.get();
  if (!pelvis) return std::nullopt;
  return pelvis->position();
}

nlohmann::json Application::ReplayFinalState() const {
  return nlohmann::json{{"frame", m_scene->time().frameCount},
                        {"scores", Stats::Instance().scores()},
                        {"coins", Stats::Instance().coins()},
                        {"store", m_prefs->Snapshot()}};
}

void Application::PumpWindow() {
  for (const WindowEvent& e : m_window->Pump()) {
    // A replay shown in the window plays only its recorded inputs; closing the window ends it.
    if (m_options.replaying && e.kind != WindowEvent::Kind::Close) continue;
    switch (e.kind) {
      case WindowEvent::Kind::PointerDown:
      case WindowEvent::Kind::PointerUp:
        Pointer(e.kind == WindowEvent::Kind::PointerDown ? PointerEvent::Type::Down
                                                         : PointerEvent::Type::Up,
                e.position, e.pointerId);
        break;
      case WindowEvent::Kind::KeyDown:
        if (e.key == "escape") {
          // The pause menu opens as for an application pause in flight; the application itself
          // keeps running, so a later Escape pauses again.
          Pause();
          Resume();
        } else {
          Key(e.key, true);
        }
        break;
      case WindowEvent::Kind::KeyUp:
        Key(e.key, false);
        break;
      case WindowEvent::Kind::FocusLost:
        Pause();
        break;
      case WindowEvent::Kind::FocusGained:
        Resume();
        break;
      case WindowEvent::Kind::Resized:
        Resize(e.size.x, e.size.y);
        break;
      case WindowEvent::Kind::Close:
        Quit();
        break;
    }
  }
}

void Application::DrawFrame() {
  const glm::ivec2 size = m_window->drawableSize();
  m_window->BeginFrame();
  m_renderer->DrawScene(*m_scene, size);
  m_ui->Draw(*m_scene, size);
  m_window->EndFrame();
}

bool Application::Screenshot(const std::string& path, std::string& error) {
  if (!m_window) {
    error = "'screenshot' needs the game window (not in headless runs)";
    return false;
  }
  DrawFrame();
  const glm::ivec2 size = m_window->drawableSize();
  return GameWindow::SavePng(path, GlRenderer::ReadPixels(size), size, error);
}

void Application::RunFrames(int frames) {
  for (int i = 0; i < frames && !m_quit; ++i) RunFrame();
}

void Application::RunFor(double seconds) {
  if (m_paused) {
    // A paused application gets no frames, but the world's time goes on.
    GameTime& t = m_scene->time();
    t.realtimeSinceStartup += seconds;
    return;
  }
  RunFrames(static_cast<int>(std::lround(seconds / kHeadlessFrame)));
}

void Application::Key(const std::string& key, bool down) {
  Record("key", {{"name", key}, {"down", down}});
  m_input.SetKey(key, down);
}

void Application::Resize(int width, int height) {
  Record("resize", {{"w", width}, {"h", height}});
  m_device->screenWidth = std::max(1, width);
  m_device->screenHeight = std::max(1, height);
}

void Application::Pause() {
  if (m_paused) return;
  Record("pause");
  m_paused = true;
  m_scene->BroadcastApplicationPause(true);
  m_clock->SaveMark();
  m_prefs->Save();
}

void Application::Resume() {
  if (!m_paused) return;
  Record("resume");
  m_paused = false;
  m_scene->BroadcastApplicationPause(false);
}

void Application::Quit() {
  if (m_quit) return;
  Record("quit");
  m_quit = true;
  m_scene->BroadcastApplicationQuit();
  m_clock->SaveMark();
  m_prefs->Save();
  if (m_recorder) {
    std::string error;
    if (m_recorder->Finish(ReplayFinalState(), error)) {
      Log::Info("replay written to {}", m_recorder->path());
    } else {
      Log::Error("{}: the run is not recorded", error);
    }
  }
}

void Application::AdvanceClock(double seconds) {
  Record("clock", {{"s", seconds}});
  m_clock->AddOffset(seconds);
}

void Application::Pointer(PointerEvent::Type type, std::optional<glm::vec2> position,
                          int pointerId) {
  const glm::vec2 at = position.value_or(
      glm::vec2(static_cast<float>(m_device->screenWidth) * 0.5f,
                static_cast<float>(m_device->screenHeight) * 0.5f));
  Record("pointer",
         {{"down", type == PointerEvent::Type::Down}, {"x", at.x}, {"y", at.y}, {"id", pointerId}});
  m_input.Push(PointerEvent{type, at, pointerId});
}

bool Application::SetAutoPlay(bool on) {
  GameManager* game = GameManager::Instance;
  if (!game) return false;
  Record("autoplay", {{"on", on}});
  game->m_isAutoPlay = on;
  // Self-play skips the tutorial; switched on between runs it skips the coming run's as well,
  // since nobody would answer its hints (a hint already on screen still waits for its tap).
  if (on && !game->m_isTutorialOpen) game->m_isTutorial = false;
  return true;
}

bool Application::RestartRun() {
  UIProc* ui = UIProc::Instance();
  if (!ui) return false;
  Record("restart");
  ui->onClickRestart();
  return true;
}

bool Application::SetPreference(const std::string& key, const nlohmann::json& value) {
  Record("set", {{"key", key}, {"value", value}});
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    m_prefs->SetInt(key, static_cast<int>(v));
  } else if (value.is_number()) {
    // A key that holds a whole number takes no fractions (a stored int reads back whatever the
    // default; another kind or none gives the default).
    if (m_prefs->GetInt(key, 1) == m_prefs->GetInt(key, 2)) return false;
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    m_prefs->SetFloat(key, static_cast<float>(v));
  } else if (value.is_string()) {
    m_prefs->SetString(key, value.get<std::string>());
  } else {
    return false;
  }
  m_prefs->Save();
  return true;
}

void Application::SetRemote(const std::string& key, const nlohmann::json& value) {
  Record("remote", {{"key", key}, {"value", value}});
  m_remote->Set(key, value);
}

void Application::ReloadRemote(const nlohmann::json& values) {
  Record("remote_all", {{"values", values}});
  if (m_remotePath.empty()) return;
  std::ofstream(m_remotePath, std::ios::trunc) << values.dump() << '\n';
  m_remote->Load();
}

bool Application::Click(const std::string& path, std::string& error) {
  Record("click", {{"path", path}});
  return UiAutomation::Click(*m_scene, path, error);
}

bool Application::SetWindowVisible(const std::string& className, bool visible, std::string& error) {
  Record("window", {{"class", className}, {"visible", visible}});
  return UiAutomation::SetWindowVisible(className, visible, error);
}

bool Application::EndAd(bool finish) {
  Record("ad", {{"finish", finish}});
  return finish ? m_ads->Finish() : m_ads->Close();
}

nlohmann::json Application::State() const {
  const GameTime& t = m_scene->time();
  nlohmann::json state = nlohmann::json::object();
  state["frame"] = t.frameCount;
  state["time"] = t.time;
  state["realTime"] = t.realtimeSinceStartup;
  state["timeScale"] = t.timeScale;
  state["paused"] = m_paused;
  state["now"] = m_clock->Now().ToInvariantString();
  state["stats"] = Stats::Instance().ToJson();
  for (const auto& [name, section] : m_sections) state[name] = section();
  return state;
}

nlohmann::json Application::State(const std::string& name) const {
  for (const auto& [section, make] : m_sections) {
    if (section == name) return nlohmann::json{{name, make()}};
  }
  return State();
}

void Application::AddStateSection(std::string name, std::function<nlohmann::json()> section) {
  m_sections.emplace_back(std::move(name), std::move(section));
}

void Application::RunUntilQuit() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  // The frame period without vertical sync: the quality settings' target frame rate, or 60 frames
  // a second when they leave the rate to the platform. Read again whenever the settings change.
  std::chrono::microseconds period{16'667};
  std::uint64_t settingsSeen = 0;
  bool settingsRead = false;
  while (!m_quit && !g_stopRequested) {
    if (m_options.headless) {
      RunFrame();
      continue;
    }
    const QualitySettings& quality = QualitySettings::Current();
    if (!settingsRead || settingsSeen != quality.changeCount()) {
      settingsRead = true;
      settingsSeen = quality.changeCount();
      const int fps = quality.targetFrameRate();
      period = std::chrono::microseconds(fps > 0 ? 1'000'000 / fps : 16'667);
    }
    // Paced to real time: by the display's vertical sync where the driver waits for it,
    // otherwise by sleeping.
    if (!m_window || !m_window->vsync()) std::this_thread::sleep_until(last + period);
    const auto now = Clock::now();
    RunFrame(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  if (!m_quit) Quit();
}

void Application::Shutdown() {
  if (m_shutDown) return;
  m_shutDown = true;
  if (!m_quit) Quit();
  // Components clear their published instances as the scene goes.
  m_loop.reset();
  // The game's statics hold subscriptions to the SDKs; the SDK overlays live in the scene.
  ResetGameStatics();
  m_ads.reset();
  m_consent.reset();
  m_scene.reset();
  Stats::ResetInstance();
  Platform::Uninstall();
  // The mixer closes after every sound source has gone with the scene.
  m_mixer.reset();
  m_rumble.reset();
  m_ui.reset();
  m_renderer.reset();
  m_window.reset();
}

}  // namespace zv
