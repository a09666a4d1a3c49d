#include "app/App.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <regex>

#include <CLI/CLI.hpp>

#include "app/Application.h"
#include "app/DriverCommands.h"
#include "app/ReplayPlayer.h"
#include "app/ScriptDriver.h"
#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>
#include <sstream>

#include "app/FrameScript.h"
#include "app/RemoteConfigSource.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/services/TrustedClock.h"
#include "platform/store/WebStorage.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/WebFonts.h"
#include "world/CameraController.h"

// What the page hears from the game (web/zorvane-page.js listens).
// clang-format off
EM_JS(void, zorvane_page_output, (const char* line), {
  var text = UTF8ToString(line);
  if (Module.onDriverOutput) Module.onDriverOutput(text); else console.log(text);
});
EM_JS(void, zorvane_page_error, (const char* message), {
  var text = UTF8ToString(message);
  console.error('zorvane: ' + text);
  if (Module.onDriverError) Module.onDriverError(text);
});
EM_JS(void, zorvane_page_frame_time, (double ms), {
  if (Module.onFrameTime) Module.onFrameTime(ms);
});
EM_JS(void, zorvane_page_event, (const char* name), {
  if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(name));
});
// clang-format on
#endif

namespace zv {

#ifdef __EMSCRIPTEN__
namespace {

/// The page's save folder, mirrored to the browser's storage.
constexpr const char* kPageDataDir = "/save";

/// The game in the page: it lives on after main() returns, for as long as the page does.
struct Page {
  AppOptions options;
  std::unique_ptr<Application> app;
  std::ostringstream out;
  std::unique_ptr<ScriptDriver> driver;
  std::unique_ptr<FrameScript> script;
  std::string early;  ///< commands that came before the game had started
  bool started = false;
  bool idleSaid = true;  ///< the page was told that the queue is empty
};

Page& ThePage() {
  static Page page;
  return page;
}

void SendOutput(Page& page) {
  std::istringstream lines(page.out.str());
  page.out.str({});
  for (std::string line; std::getline(lines, line);) zorvane_page_output(line.c_str());
}

/// One display frame: the game starts once the save is loaded, then each frame plays the queued
/// commands or, with none queued, one frame of real time.
bool PageFrame(double delta) {
  Page& page = ThePage();
  if (!page.app) {
    if (!WebStorage::Ready()) return true;
    // The game starts with the remote settings the server gives now, or those it gave before.
    const std::string remote =
        RemoteConfigSource::SourceOf(page.options.remoteConfig, page.options.dataDir);
    if (!RemoteConfigSource::FetchedBeforeStart(remote, page.options.dataDir)) return true;
    page.app = std::make_unique<Application>(page.options);
    if (!page.app->Boot()) {
      zorvane_page_error(("the game did not start: " + page.app->bootError()).c_str());
      return false;
    }
    page.driver = std::make_unique<ScriptDriver>(*page.app, page.out);
    page.script = std::make_unique<FrameScript>(*page.app, *page.driver);
    if (!page.early.empty()) page.script->Queue(page.early);
    page.early.clear();
  }
  const double begin = emscripten_get_now();
  const FrameScript::Step step = page.script->Advance();
  if (step == FrameScript::Step::Idle) {
    // A slow motion paces real-time play only: the game is handed a shorter frame.
    const CameraController* rig = CameraController::Instance;
    page.app->RunFrame(rig ? rig->PlayDelta(delta) : delta);
  }
  // Asked every frame, the clock notes the latest time it has seen to the page's synchronous
  // storage every few seconds: a closed page then loses seconds of play, not an absence.
  Platform::Clock().Now();
  // What a frame costs, without the wait for the display: the page's figures.
  zorvane_page_frame_time(emscripten_get_now() - begin);
  SendOutput(page);
  if (step == FrameScript::Step::Failed) zorvane_page_error(page.script->error().c_str());
  if (!page.started) {
    page.started = true;
    zorvane_page_event("started");
    // The page keeps the language the game started in, for the font of the next start.
    if (const Localizer* localizer = Platform::Services().localizer)
      WebFonts::OnLanguage(localizer->language());
  }
  if (!page.script->busy() && !page.idleSaid) {
    page.idleSaid = true;
    zorvane_page_event("idle");
  }
  if (page.app->quitting()) {
    zorvane_page_event("quit");
    return false;
  }
  return true;
}

int RunInPage(AppOptions options, const std::string& scriptText) {
  Page& page = ThePage();
  if (options.dataDir.empty()) options.dataDir = kPageDataDir;
  page.options = std::move(options);
  page.early = scriptText;
  page.idleSaid = scriptText.empty();
  WebStorage::Mount(page.options.dataDir);
  MainLoop::RunInBrowser(PageFrame);
  return 0;
}

}  // namespace
#endif

namespace {

/// Reads the command line into `options` and `replayPath`; an exit code when the program stops
/// here (its help, or a bad option, said on standard error).
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options,
                                    std::string& replayPath) {
  CLI::App cli{"Zorvane: ride down the ramp, fire the rocket, fly the jetpack as far as you can."};
  std::string size;
  std::uint64_t seed = 0;
  cli.add_flag("--headless", options.headless,
               "No window and no sound device; frames run on a virtual 60 fps clock as fast as "
               "the machine allows");
  cli.add_option("--script", options.script,
                 "Drive the game from a command file, or - for standard input");
  auto* seedOption = cli.add_option("--seed", seed, "Seed the engine's random generator");
  cli.add_option("--data-dir", options.dataDir,
                 "Where the save and data files live (default $XDG_DATA_HOME/zorvane)");
  cli.add_option("--remote-config", options.remoteConfig,
                 "JSON file or http(s) address of remote settings (default remote-config.json in "
                 "the data dir, and while it is absent the game's own assets/remote-config.json)");
  cli.add_option("--analytics", options.analytics,
                 "Send the analytics events, after consent, to this collector address");
  cli.add_flag("--debug-save", options.debugSave,
               "Allow the developer options below; marks the save as a debug save for good");
  auto* devOption =
      cli.add_flag("--dev", options.dev,
                   "Development build: debug console and developer tools (needs --debug-save)");
  auto* offsetOption = cli.add_option("--clock-offset", options.clockOffset,
                                      "Move the trusted clock forward by this many seconds "
                                      "(needs --debug-save)");
  cli.add_option("--size", size, "Screen size WxH (default 540x960)");
  cli.add_flag("-v,--verbose", options.verbose, "Debug log lines");
  cli.add_option("--locale", options.locale,
                 "The device's locale, e.g. ru_RU.UTF-8 or zh_CN (default: from LC_ALL or LANG)");
  cli.add_option("--consent", options.consent,
                 "Answer the first-launch consent question: ask (the dialog), accept or decline")
      ->check(CLI::IsMember({"ask", "accept", "decline"}));
  cli.add_flag("--autoplay", options.autoplay, "The rider plays itself (self-play)");
  cli.add_option("--ads", options.ads,
                 "Rewarded videos: normal, fail-load (every load fails) or none (nothing loads)")
      ->check(CLI::IsMember({"normal", "fail-load", "none"}));
  cli.add_option("--record", options.recordPath,
                 "Record the run as a replay: seed, options, settings, store and every input");
  cli.add_option("--replay", replayPath,
                 "Play a replay back (headless with --headless) and check it ends as recorded")
      ->excludes("--record");
  cli.footer("\n" + DriverCommandsHelp());
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
#ifdef __EMSCRIPTEN__
    // The options come from the page's address: the page says what is wrong with it.
    if (e.get_exit_code() != 0)
      zorvane_page_error((std::string("bad page option: ") + e.what()).c_str());
#endif
    return cli.exit(e);
  }
  Log::Init(options.verbose);
  // A player's binary takes no developer option by accident: each needs the explicit switch.
  if (!options.debugSave && (devOption->count() > 0 || offsetOption->count() > 0)) {
    std::cerr << "--dev and --clock-offset are developer options: add --debug-save (the save is "
                 "then marked as a debug save)\n";
    return 2;
  }
  if (seedOption->count() > 0) options.seed = seed;
  if (!size.empty()) {
    std::smatch m;
    static const std::regex kSize(R"((\d{2,5})x(\d{2,5}))");
    if (!std::regex_match(size, m, kSize)) {
      std::cerr << "--size must look like 540x960, got '" << size << "'\n";
      return 2;
    }
    options.width = std::stoi(m[1]);
    options.height = std::stoi(m[2]);
  }
  return std::nullopt;
}

/// The game in this process's window or headless, played or driven by a script.
int RunDesktop(const AppOptions& options, std::ifstream& scriptFile) {
  Application::CatchStopSignals();
  Application app(options);
  if (!app.Boot()) {
    std::cerr << "zorvane: the game could not start: " << app.bootError() << "\n";
    return 1;
  }
  if (options.script.empty()) {
    app.RunUntilQuit();
    return 0;
  }
  ScriptDriver driver(app, std::cout);
  const int code = driver.Run(options.script == "-" ? std::cin : scriptFile);
  if (code != 0) {
    std::cerr << driver.error() << "\n";
    return code;
  }
  app.Quit();
  return 0;
}

}  // namespace

int RunApp(int argc, char** argv) {
  AppOptions options;
  std::string replayPath;
  if (const std::optional<int> stop = ParseCommandLine(argc, argv, options, replayPath))
    return *stop;
  options.shippedRemoteConfig = std::string(ZORVANE_ASSETS_DIR) + "/remote-config.json";
  if (!replayPath.empty()) {
    // Always on a data directory of its own: the recorded store replaces whatever is there.
    const ReplayPlayer::Result result = ReplayPlayer::Play(replayPath, options.headless, {});
    (result.code == ReplayPlayer::kMatched ? std::cout : std::cerr) << result.message << "\n";
    return result.code;
  }

  std::ifstream scriptFile;
  if (!options.script.empty() && options.script != "-") {
    scriptFile.open(options.script);
    if (!scriptFile) {
      std::cerr << "cannot read the script " << options.script << "\n";
      return 2;
    }
  }
#ifdef __EMSCRIPTEN__
  // The page has no standard input: its commands come from the address or from JavaScript.
  if (options.script == "-") {
    std::cerr << "--script - needs standard input; in the page pass commands with ?script= or "
                 "zorvane.run()\n";
    return 2;
  }
  std::ostringstream scriptText;
  if (scriptFile) scriptText << scriptFile.rdbuf();
  return RunInPage(options, scriptText.str());
#endif

  return RunDesktop(options, scriptFile);
}

}  // namespace zv

#ifdef __EMSCRIPTEN__
extern "C" {

/// Queues driver commands, one a line (the page's zorvane.run()).
EMSCRIPTEN_KEEPALIVE void zorvane_run_commands(const char* text) {
  zv::Page& page = zv::ThePage();
  // Said idle once everything queued has played, even when it all took no time.
  page.idleSaid = false;
  if (page.script) {
    page.script->Queue(text);
  } else {
    page.early += std::string(text) + "\n";
  }
}

/// The page went to the background: the game pauses as an app sent away does, and the save is
/// written out while the page can still do it.
EMSCRIPTEN_KEEPALIVE void zorvane_page_hidden() {
  if (zv::ThePage().app) zv::ThePage().app->Pause();
  zv::WebStorage::Persist();
}

EMSCRIPTEN_KEEPALIVE void zorvane_page_shown() {
  if (zv::ThePage().app) zv::ThePage().app->Resume();
}

/// The page has written the whole font (CJK glyphs) into the file system.
EMSCRIPTEN_KEEPALIVE void zorvane_font_arrived() { zv::WebFonts::FullFontArrived(); }

}  // extern "C"
#endif
