#include "app/App.h"

#include <fstream>
#include <iostream>
#include <regex>

#include <CLI/CLI.hpp>

#include "app/Application.h"
#include "app/ReplayPlayer.h"
#include "app/ScriptDriver.h"
#include "platform/Log.h"

namespace zv {

int RunApp(int argc, char** argv) {
  AppOptions options;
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
                 "JSON file of remote settings (default remote-config.json in the data dir)");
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
  std::string replayPath;
  cli.add_option("--replay", replayPath,
                 "Play a replay back (headless with --headless) and check it ends as recorded")
      ->excludes("--record");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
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

  Application app(options);
  if (!app.Boot()) return 1;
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

}  // namespace zv
