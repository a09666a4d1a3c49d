#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/ConsoleLines.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefStore.h"

namespace zv {

class PrefStore;
class RemoteSettings;
class RemoteSettingsFetcher;
class AnalyticsLink;
class TrustedClock;
class Device;
class InAppReview;
class AudioBackend;
class Haptics;
class NullAudioBackend;
class NullHaptics;
class MixerAudioBackend;
class ConsentFlow;
class RewardedVideoSdk;
class AttributionSdk;
class ProductAnalyticsSdk;
class DeviceAnalyticsSdk;
class SocialSdk;
class GameWindow;
class GlRenderer;
class UiRenderer;
class Localizer;
class TextRasterizer;
class ReplayRecorder;
class PhotoCamera;

/// The running game: the platform services of this process, the scene and its loop, and the
/// application events (pause, resume, quit) that the window or the driver raise.
class Application {
 public:
  /// The frame length of the headless loop's virtual clock.
  static constexpr double kHeadlessFrame = 1.0 / 60.0;

  /// Builds a scene: the game's boot scene unless a caller brings another.
  using SceneBuilder = std::function<void(Scene&)>;

  /// Opens the platform services of `options` (the save, the remote settings, the clock, the
  /// device, the window and sound of a window run, the SDKs) and installs them; nothing of the
  /// game runs until Boot. `buildScene` replaces the boot scene (empty: the boot scene).
  explicit Application(const AppOptions& options, SceneBuilder buildScene = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// Loads the remote settings and builds the scene. False when start-up failed: the scene could
  /// not be built, or it has no run loop or no interface; bootError() then says why (and a log
  /// line has said it).
  bool Boot();
  const std::string& bootError() const { return m_bootError; }

  /// Runs one frame of `delta` seconds (headless: the virtual frame).
  void RunFrame(double delta = kHeadlessFrame);
  /// Lets `seconds` pass: frames while running; only real time while paused.
  void RunFor(double seconds);
  void RunFrames(int frames);

  void Pause();
  void Resume();
  /// Delivers the quit event and saves; the loop stops afterwards.
  void Quit();
  bool paused() const { return m_paused; }
  /// Whether the main menu is up and nothing was touched for kIdleMenuAfter seconds: it is then
  /// drawn at kIdleMenuRate frames a second at most, until the next touch.
  bool idleMenu() const;
  static constexpr double kIdleMenuAfter = 3.0;
  static constexpr int kIdleMenuRate = 30;
  bool quitting() const { return m_quit; }

  /// Moves the trusted clock forward.
  void AdvanceClock(double seconds);
  /// A pointer event at a screen position (default: the centre of the screen).
  void Pointer(PointerEvent::Type type, std::optional<glm::vec2> position = std::nullopt,
               int pointerId = 0);
  /// Switches self-play on or off. False without a run loop.
  bool SetAutoPlay(bool on);
  /// Starts the next run as the result screen's restart button does. False without a game.
  bool RestartRun();
  /// Writes a store key as a debug menu would: a JSON integer as an int, another number as a
  /// float, a string as a string; saved at once. False for an integer outside the int range.
  bool SetPreference(const std::string& key, const nlohmann::json& value);
  /// Delivers a remote setting as the server would.
  void SetRemote(const std::string& key, const nlohmann::json& value);
  /// Clicks the control at an object path (see UiAutomation::Click). False with `error` set.
  bool Click(const std::string& path, std::string& error);
  /// Shows or hides a registered window by class name. False with `error` set.
  bool SetWindowVisible(const std::string& className, bool visible, std::string& error);
  /// Ends the rewarded video on screen with its reward (`finish`) or early without. False when
  /// no video is on screen.
  bool EndAd(bool finish);
  /// The back key (Escape, a phone's back): see UIProc::OnBack. False when it did nothing.
  bool Back();
  /// A key of the keyboard goes down or up; Escape and "back" going down are the back key.
  void Key(const std::string& key, bool down);
  /// The screen takes a new size; the interface lays out for it from the next frame on.
  void Resize(int width, int height);
  /// Replaces every remote setting with `values`, as a changed settings file does when it is
  /// read again (a replay's way of repeating such a change).
  void ReloadRemote(const nlohmann::json& values);

  /// The rider's pelvis, when there is a rider body.
  std::optional<glm::vec3> PelvisPosition() const;
  /// What a replay must end with: the frame count, the last score, the coins and every store key.
  nlohmann::json ReplayFinalState() const;
  /// The seed the engine's generator was given (a recording draws one when none was).
  std::optional<std::uint64_t> seed() const { return m_options.seed; }

  /// One JSON object describing the game: frame, time, the store's properties, and every
  /// section added by the game's subsystems.
  nlohmann::json State() const;
  /// The same object holding only the section `name` when it is an added section (a driver
  /// waiting on one field a frame reads that part alone); the whole state otherwise.
  nlohmann::json State(const std::string& name) const;
  void AddStateSection(std::string name, std::function<nlohmann::json()> section);

  /// From now on SIGINT, SIGTERM and SIGHUP make the next frame quit in order (as a window
  /// closed), whatever runs the frames.
  static void CatchStopSignals();
  /// The application quit because a stop signal came.
  bool stoppedBySignal() const { return m_stoppedBySignal; }
  /// Runs without a script until Quit or a stop signal: headless as fast as possible, otherwise
  /// paced to real time.
  void RunUntilQuit();

  /// Draws the current frame and writes it as a PNG file. False with `error` set without a
  /// window (headless runs) or when the file cannot be written.
  bool Screenshot(const std::string& path, std::string& error);
  /// Whether a game window is open (never in headless runs).
  bool hasWindow() const { return m_window != nullptr; }
  /// The game window, or null (benchmarks draw bare frames into it).
  GameWindow* window() { return m_window.get(); }
  /// The 3D pass of a window run, or null (benchmarks read its counts).
  const GlRenderer* renderer() const { return m_renderer.get(); }

  Scene& scene() { return *m_scene; }
  RewardedVideoSdk& ads() { return *m_ads; }
  ConsentFlow& consent() { return *m_consent; }
  NullAudioBackend& audio() { return *m_audio; }
  /// The mixer back end of window runs (and of headless runs that ask for it), else null.
  MixerAudioBackend* mixer() { return m_mixer.get(); }
  NullHaptics& haptics() { return *m_haptics; }
  Input& input() { return m_input; }
  const AppOptions& options() const { return m_options; }

 private:
  // Start-up steps, in the order the constructor takes them.
  /// Fills in the default data directory, and the seed and start time a recording names.
  void ResolveOptions();
  /// Creates the data directory (private to the user when created here) and returns it.
  std::filesystem::path OpenDataDirectory() const;
  /// The save, marked as a debug save under developer options, and the remote settings.
  void OpenStore(const std::filesystem::path& dataDir);
  /// The device as the options describe it, the texts, and the window of a window run.
  void OpenDeviceAndWindow();
  /// The scene, its loop with the input and the physics step, and the trusted clock over it.
  void MakeSceneAndClock();
  /// Sound and rumble: silent back ends, with the mixer and the device's rumble where they play.
  /// Returns the back ends the game plays through.
  std::pair<AudioBackend*, Haptics*> OpenSoundAndRumble();
  /// The consent flow, the rewarded videos and the analytics and social SDKs.
  void MakeSdks(const std::filesystem::path& dataDir);
  /// Fails Boot with `reason`.
  bool FailBoot(std::string reason);

  void Shutdown();
  /// Marks the save as touched by developer tools ("debug_save" = 1, for good); saved with the
  /// next save.
  void MarkDebugSave();
  /// Shows the player once that a save which could not be read was kept aside and progress starts
  /// again, and once that progress cannot be saved, while the store cannot write, and why.
  void WarnIfUnsaved();
  /// The player's text for a save kept from the disk by `problem`.
  static const char* UnsavedNotice(SaveProblem problem);
  /// Hands the window's events to the input and the application events.
  void PumpWindow();
  /// The 3D world, then the interface over it.
  void DrawFrame();
  /// Starts the replay recording with the store as it was before boot.
  void StartRecording(nlohmann::json storeBeforeBoot);
  /// Notes an input for the replay being recorded, if any.
  void Record(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
  /// Every store key with its kind and value (SqlitePrefStore::Snapshot), whichever store it is.
  nlohmann::json StoreSnapshot() const;

  AppOptions m_options;
  SceneBuilder m_buildScene;
  std::string m_bootError;
  /// Where the store's diagnostic lines go.
  ConsoleLines m_consoleLines;
  /// The durable SqlitePrefStore, or a MemoryPrefStore with AppOptions::memoryStore.
  std::unique_ptr<PrefStore> m_prefs;
  std::unique_ptr<RemoteSettings> m_remote;
  /// Keeps the remote settings of a web address current; null for a file.
  std::unique_ptr<RemoteSettingsFetcher> m_remoteFetcher;
  std::unique_ptr<TrustedClock> m_clock;
  std::unique_ptr<Device> m_device;
  std::unique_ptr<InAppReview> m_review;
  // Headless runs keep the silent back ends and their play records; a real run plays through
  // the mixer and the device's rumble.
  std::unique_ptr<NullAudioBackend> m_audio;
  std::unique_ptr<NullHaptics> m_haptics;
  std::unique_ptr<MixerAudioBackend> m_mixer;
  std::unique_ptr<Haptics> m_rumble;  ///< the window's haptics: SDL rumble, or the browser's
  std::unique_ptr<ConsentFlow> m_consent;
  std::unique_ptr<RewardedVideoSdk> m_ads;
  std::unique_ptr<AttributionSdk> m_attribution;
  std::unique_ptr<ProductAnalyticsSdk> m_productAnalytics;
  std::unique_ptr<DeviceAnalyticsSdk> m_deviceAnalytics;
  /// The analytics' way to the team's collector; null without an address. Goes before the SDKs.
  std::unique_ptr<AnalyticsLink> m_analyticsLink;
  std::unique_ptr<SocialSdk> m_social;
  Input m_input;
  std::unique_ptr<Scene> m_scene;
  std::unique_ptr<MainLoop> m_loop;
  std::vector<std::pair<std::string, std::function<nlohmann::json()>>> m_sections;
  std::unique_ptr<ReplayRecorder> m_recorder;
  /// Where the recorded run's remote settings file is (replays of a reload write it anew).
  std::string m_remotePath;
  // The renderers need the window's GL context: they go before it.
  std::unique_ptr<Localizer> m_localizer;
  std::unique_ptr<TextRasterizer> m_fonts;
  std::unique_ptr<GameWindow> m_window;
  std::unique_ptr<GlRenderer> m_renderer;
  std::unique_ptr<UiRenderer> m_ui;
  std::unique_ptr<PhotoCamera> m_photo;
  bool m_paused = false;
  /// Real time of the player's last touch or key, in seconds since start-up.
  double m_lastInputAt = 0.0;
  bool m_quit = false;
  bool m_shutDown = false;
  bool m_unsavedWarned = false;
  /// The player has been told that a save which could not be read was kept aside.
  bool m_resetTold = false;
  bool m_stoppedBySignal = false;
};

}  // namespace zv
