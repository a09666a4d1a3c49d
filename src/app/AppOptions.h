#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

/// What the command line asks of the application.
struct AppOptions {
  bool headless = false;
  std::string script;  ///< a file, "-" for standard input, or empty
  std::optional<std::uint64_t> seed;
  std::string dataDir;       ///< empty: $XDG_DATA_HOME/zorvane
  std::string remoteConfig;  ///< empty: remote-config.json in the data directory
  /// The game's own settings (assets/remote-config.json for the game itself), which hold while
  /// the data directory's remote-config.json is absent; only when `remoteConfig` is empty. Empty:
  /// none, every setting at its built-in default.
  std::string shippedRemoteConfig;
  /// The team's collector the analytics events go to (http:// or https://); empty: the remote
  /// setting "analytics_url", and without it nothing leaves the device.
  std::string analytics;
  /// Developer options: reachable from the command line only with debugSave, and any of them
  /// marks the save as a debug save for good.
  bool dev = false;
  double clockOffset = 0.0;
  bool debugSave = false;
  int width = 540;
  int height = 960;
  bool verbose = false;
  /// The device's locale as the environment names it ("ru_RU.UTF-8", "de", "zh_CN"); empty:
  /// read from LC_ALL, LC_MESSAGES and LANG.
  std::string locale;
  /// How the consent question is answered: "ask" (the dialog), "accept" or "decline".
  std::string consent = "ask";
  /// Rewarded-video failure injection: "normal", "fail-load" or "none".
  std::string ads = "normal";
  /// The rider plays itself.
  bool autoplay = false;
  /// Headless runs play through the SDL mixer as a window run does (on SDL's dummy audio driver
  /// where there is no device), instead of the silent back end.
  bool mixerWhenHeadless = false;
  /// Record the run as a replay into this file: the seed, the options, the remote settings, the
  /// store at the start and every input with its frame.
  std::string recordPath;
  /// The trusted clock's reading of the system time at start, in ticks; empty: the device's
  /// clock. Replays and simulations fix it so that every timer and day comes out the same.
  std::optional<std::int64_t> startTicks;
  /// A replay is playing: the window's own input is ignored, except closing it.
  bool replaying = false;
  /// The save is held in memory only (a MemoryPrefStore): no prefs.sqlite3 is opened or written
  /// and a save commits nothing to disk. For the fuzzers, whose inputs save thousands of times a
  /// second; no command-line option sets it, so the game itself always keeps the durable save.
  bool memoryStore = false;
};

/// The data directory: $XDG_DATA_HOME/zorvane, else ~/.local/share/zorvane, else ./zorvane-data.
std::string DefaultDataDir();

}  // namespace zv
