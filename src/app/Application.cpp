#include "app/Application.h"

#include <signal.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <thread>

#include "app/AnalyticsLink.h"
#include "app/BuildId.h"
#include "app/PhotoCamera.h"
#include "app/ProcessStatics.h"
#include "app/RemoteConfigSource.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "app/UiAutomation.h"
#include "flow/GameManager.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GameWindow.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/QualitySettings.h"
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
#include "platform/store/MemoryPrefStore.h"
#include "platform/store/SqlitePrefStore.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/WebFonts.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "progress/StatsDump.h"
#include "ui/UIProc.h"
#include "ui/WndMainMenu.h"
#include "ui/WndMessage.h"
#include "world/CameraController.h"

namespace zv {

namespace {
std::atomic<bool> g_stopRequested{false};

/// A path cut after its slashes into lines of about this many characters at most: a path has no
/// spaces to wrap at, and a message box is narrow.
constexpr std::size_t kPathLineChars = 28;

std::string PathLines(const std::string& path) {
  std::string out;
  std::size_t lineStart = 0;
  std::size_t start = 0;
  while (start < path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash + 1;
    if (out.size() > lineStart && out.size() - lineStart + (end - start) > kPathLineChars) {
      out += '\n';
      lineStart = out.size();
    }
    out += path.substr(start, end - start);
    start = end;
  }
  return out;
}

// Only sets a flag, since little else is allowed inside a signal handler; RunUntilQuit() reads it
// between frames and does the actual quitting.
extern "C" void OnStopSignal(int) { g_stopRequested = true; }

}  // namespace

void Application::CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a script's read waiting on its input returns at once, and the frame after it
  // quits.
  action.sa_flags = 0;
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

// Shutdown() returns at once when it has already run, so calling it by hand before destruction is
// fine.
Application::~Application() { Shutdown(); }

void Application::RunFrame(double delta) {
  if (g_stopRequested && !m_quit) {
    // Asked to stop from outside: the game quits as on a window close, saving the run's state.
    Log::Info("a stop signal came; quitting");
    m_stoppedBySignal = true;
    Quit();
    return;
  }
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
  if (m_remoteFetcher) {
    m_remoteFetcher->Poll(now, m_remote->GetInt(RemoteConfigSource::kIntervalKey,
                                                RemoteConfigSource::kDefaultIntervalSeconds));
  }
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
  if (m_unsavedWarned) return;
  UIProc* ui = UIProc::Instance();
  if (!ui) return;
  // A save that could not be read is told first, once: progress starts again, the copy is kept.
  if (const std::string copy = m_prefs->keptAsideAt(); !copy.empty() && !m_resetTold) {
    m_resetTold = true;
    Log::Warn("the save could not be read; the player is told that progress was reset ({})", copy);
    ui->ShowMessage(Localizer::TrFormat(
        "Your saved progress could not be read, so it starts again. The old save is kept at {0}",
        {"\n" + PathLines(copy)}));
    return;
  }
  if (!m_prefs->SaveFailing()) return;
  // The notice of a reset stays until it is closed.
  if (m_resetTold && ui->m_msg && ui->m_msg->IsVisible()) return;
  // Told once a launch; the store keeps the progress in memory and tries again at every save.
  m_unsavedWarned = true;
  Log::Error("the save cannot be written; the player is told, and every later save tries again");
  ui->ShowMessage(Localizer::Tr(UnsavedNotice(m_prefs->saveProblem())));
}

const char* Application::UnsavedNotice(SaveProblem problem) {
  switch (problem) {
    case SaveProblem::kReadOnly:
      return "Your progress cannot be saved: the game's folder is read-only. The game keeps "
             "trying.";
    case SaveProblem::kNotAFile:
      return "Your progress cannot be saved: something that is not a file is in the save's "
             "place. The game keeps trying.";
    case SaveProblem::kDiskFull:
      return "Your progress cannot be saved right now. Check that the device has free space; "
             "the game keeps trying.";
    default:
      return "Your progress cannot be saved right now; the game keeps trying.";
  }
}

// Needs the seed and the start ticks to be set already, as both are dereferenced without a check.
// The store is handed in as it was before the boot, so that the replay holds what the game started
// from.
void Application::StartRecording(nlohmann::json storeBeforeBoot) {
  const char* locale = nullptr;
  // The first variable that is set and not empty wins: with LC_ALL empty, LC_MESSAGES unset and
  // LANG "de", the locale is "de".
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!locale && value != nullptr && *value != '\0') locale = value;
  }
  // The size comes from the device, not from the options, so it is the one in force now; later
  // changes follow as "resize" inputs.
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

// Does nothing unless a recording is on. Callers record before they act, so the entry carries the
// frame count from before the input took effect.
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

// Quit() calls this after its save, so the snapshot includes whatever the components stored when
// told of the quit.
nlohmann::json Application::ReplayFinalState() const {
  return nlohmann::json{{"frame", m_scene->time().frameCount},
                        {"scores", Stats::Instance().scores()},
                        {"coins", Stats::Instance().coins()},
                        {"store", StoreSnapshot()}};
}

nlohmann::json Application::StoreSnapshot() const {
  if (const auto* durable = dynamic_cast<const SqlitePrefStore*>(m_prefs.get())) {
    return durable->Snapshot();
  }
  // The cast is unchecked: it relies on the store being one of these two kinds, and a third kind
  // would need a branch of its own here.
  return static_cast<const MemoryPrefStore&>(*m_prefs).Snapshot();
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
        Key(e.key, true);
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
  if (m_photo) m_photo->BeforeFrame(*m_scene);
  m_window->BeginFrame();
  // The interface is laid out first: what it covers opaquely the scene need not shade.
  m_ui->Prepare(*m_scene, size);
  m_renderer->DrawScene(*m_scene, size, [this] { m_ui->MaskOpaque(); });
  m_ui->DrawPrepared();
  m_window->EndFrame();
}

bool Application::Screenshot(const std::string& path, std::string& error) {
  if (!m_window) {
    error = "'screenshot' needs the game window (not in headless runs)";
    return false;
  }
  // After a swap the back buffer's content is undefined, so the frame is drawn afresh and its
  // pixels are read before any swap.
  DrawFrame();
  const glm::ivec2 size = m_window->drawableSize();
  return GameWindow::SavePng(path, GlRenderer::ReadPixels(size), size, error);
}

// Stops early once the game has quit, so fewer frames than asked may run.
void Application::RunFrames(int frames) {
  for (int i = 0; i < frames && !m_quit; ++i) RunFrame();
}

void Application::RunFor(double seconds) {
  if (m_paused) {
    // A paused application gets no frames, but the world's time goes on.
    GameTime& t = m_scene->time();
    // Only the real-time clock moves here; the game time and the frame count stay as they are.
    t.realtimeSinceStartup += seconds;
    return;
  }
  // Rounded to the nearest whole frame: at 60 frames a second 0.5 s gives 30 frames, 0.02 s gives
  // 1 and 0.005 s gives none.
  RunFrames(static_cast<int>(std::lround(seconds / kHeadlessFrame)));
}

bool Application::Back() {
  Record("back");
  m_lastInputAt = m_scene->time().realtimeSinceStartup;
  UIProc* ui = UIProc::Instance();
  return ui && ui->OnBack();
}

void Application::Key(const std::string& key, bool down) {
  // Escape and a phone's back are the back key, not keys held down.
  if (key == "escape" || key == "back") {
    if (down) Back();
    return;
  }
  Record("key", {{"name", key}, {"down", down}});
  m_input.SetKey(key, down);
  m_lastInputAt = m_scene->time().realtimeSinceStartup;
}

// True when the main menu is visible and no key or pointer input has come for longer than
// kIdleMenuAfter. Resizing and pausing do not restart the count.
bool Application::idleMenu() const {
  const UIProc* ui = UIProc::Instance();
  if (!ui || !ui->m_mainMenu || !ui->m_mainMenu->IsVisible()) return false;
  return m_scene->time().realtimeSinceStartup - m_lastInputAt > kIdleMenuAfter;
}

void Application::Resize(int width, int height) {
  Record("resize", {{"w", width}, {"h", height}});
  // A size of zero or less becomes 1, so a ratio of the two sides never divides by zero.
  m_device->screenWidth = std::max(1, width);
  m_device->screenHeight = std::max(1, height);
}

// A second call returns before recording, so pauses and resumes alternate in a replay.
void Application::Pause() {
  if (m_paused) return;
  Record("pause");
  m_paused = true;
  // The components hear of the pause first, so what they store in answer is part of the save
  // below.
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
  // Set before the broadcast, so a component that calls Quit() in answer returns at once instead
  // of starting over.
  m_quit = true;
  m_scene->BroadcastApplicationQuit();
  m_clock->SaveMark();
  m_prefs->Save();
  // Comes after the save because the final state includes the store. A failed write is only
  // logged; the quit goes on.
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
  MarkDebugSave();
  m_clock->AddOffset(seconds);
  m_prefs->Save();
}

void Application::Pointer(PointerEvent::Type type, std::optional<glm::vec2> position,
                          int pointerId) {
  // Without a position the pointer lands mid-screen, (270, 480) at 540x960. The resolved point is
  // what gets recorded, not its absence.
  const glm::vec2 at =
      position.value_or(glm::vec2(static_cast<float>(m_device->screenWidth) * 0.5f,
                                  static_cast<float>(m_device->screenHeight) * 0.5f));
  Record("pointer",
         {{"down", type == PointerEvent::Type::Down}, {"x", at.x}, {"y", at.y}, {"id", pointerId}});
  m_input.Push(PointerEvent{type, at, pointerId});
  m_lastInputAt = m_scene->time().realtimeSinceStartup;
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
  // Written by hand, not by play: the save says so, in the same commit.
  MarkDebugSave();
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
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Load() reads it.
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
  state["stats"] = StatsDump::ToJson(Stats::Instance());
  // Added sections are written last, so one named like an entry above, such as "stats", replaces
  // it.
  for (const auto& [name, section] : m_sections) state[name] = section();
  return state;
}

// Looks only among the added sections. Any other name, a built-in one such as "time" included,
// gives the whole state.
nlohmann::json Application::State(const std::string& name) const {
  for (const auto& [section, make] : m_sections) {
    if (section == name) return nlohmann::json{{name, make()}};
  }
  return State();
}

// The function is called anew for each state asked for, so whatever it captures must live as long
// as those calls can come.
void Application::AddStateSection(std::string name, std::function<nlohmann::json()> section) {
  m_sections.emplace_back(std::move(name), std::move(section));
}

void Application::RunUntilQuit() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  // The frame period without vertical sync: the quality settings' target frame rate, or 60 frames
  // a second when they leave the rate to the platform. Read again whenever the settings change.
  std::chrono::microseconds period{16'667};
  std::uint64_t settingsSeen = 0;
  bool settingsRead = false;
  while (!m_quit) {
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
    // otherwise by sleeping. An idle main menu only breathes: it is drawn at a lower rate, so
    // that the device stays cool, and the first touch brings the full rate back.
    const bool idle = idleMenu();
    const auto framePeriod =
        idle ? std::max(period, std::chrono::microseconds(1'000'000 / kIdleMenuRate)) : period;
    if (!m_window || !m_window->vsync() || idle) std::this_thread::sleep_until(last + framePeriod);
    const auto now = Clock::now();
    const double real = std::chrono::duration<double>(now - last).count();
    // A slow motion paces real-time play only: the game is handed a shorter frame.
    const CameraController* rig = CameraController::Instance;
    RunFrame(rig ? rig->PlayDelta(real) : real);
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
  ResetProcessStatics();
  m_ads.reset();
  m_consent.reset();
  m_scene.reset();
  Stats::ResetInstance();
  Platform::Uninstall();
  WebFonts::Detach();
  // The mixer closes after every sound source has gone with the scene.
  m_mixer.reset();
  m_rumble.reset();
  m_ui.reset();
  m_photo.reset();
  m_renderer.reset();
  m_window.reset();
}

}  // namespace zv
