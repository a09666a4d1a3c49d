// zorvane-balance: simulated players from a fresh save through many runs, on the game's own
// code, headless and one process a player; writes CSV, JSON and plots for the designers.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "app/BuildId.h"
#include "platform/core/Log.h"
#include "tools/BalanceReport.h"
#include "tools/PlayerSimulation.h"
#include "tools/WorkerPool.h"

namespace {

using zv::SimulationConfig;

/// A settings choice: a name for the plots and a file (empty: every default).
struct Settings {
  std::string name;
  std::string file;
};

/// Checks that a settings file is a JSON object, as the game expects; a designer's typo must not
/// pass for the defaults.
bool CheckSettingsFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the settings file " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + " is not a JSON object of remote settings";
    return false;
  }
  return true;
}

Settings SettingsFor(const std::string& arg) {
  if (arg == "defaults") return {"defaults", ""};
  return {std::filesystem::path(arg).stem().string(), std::filesystem::absolute(arg).string()};
}

nlohmann::json ConfigJson(const SimulationConfig& c, const std::vector<Settings>& settings, int seeds,
                          std::uint64_t firstSeed, const std::string& policy, const std::string& buy) {
  nlohmann::json files = nlohmann::json::array();
  for (const Settings& s : settings) files.push_back({{"name", s.name}, {"file", s.file}});
  return nlohmann::json{{"runs", c.runs},
                        {"seeds", seeds},
                        {"first_seed", firstSeed},
                        {"policy", policy},
                        {"buy", buy},
                        {"session_runs", c.sessionRuns},
                        {"absence_seconds", c.absenceSeconds},
                        {"think_seconds", c.thinkSeconds},
                        {"video_seconds", c.videoSeconds},
                        {"casual_mix", {{"perfect", c.casualPerfect}, {"good", c.casualGood}}},
                        {"settings", files}};
}

int DrawPlots(const std::filesystem::path& json, const std::filesystem::path& out) {
  // Debian's interpreter, whose packages hold the plotting library, before any other on the path.
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::string command = python + " '" + std::string(ZORVANE_PLOT_SCRIPT) + "' '" + json.string() +
                              "' '" + out.string() + "'";
  const int status = std::system(command.c_str());
  if (status != 0) {
    std::cerr << "the plots were not drawn (" << command << " failed; is python3-matplotlib "
              << "installed? scripts/deps.sh installs it)\n";
    return 3;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Simulated players through the first runs of the game: distance, coins, upgrades and "
               "milestones under the remote settings, as CSV, JSON and plots."};
  SimulationConfig config;
  int seeds = 20;
  std::uint64_t firstSeed = 1;
  std::string policy = "perfect";
  std::string buy = "cheapest";
  std::string settingsFile;
  std::vector<std::string> compare;
  std::string outDir = "balance-out";
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool noPlots = false;
  cli.add_option("--runs", config.runs, "Runs a player plays (default 60)")->check(CLI::Range(1, 100000));
  cli.add_option("--seeds", seeds, "Players, one seed each (default 20)")->check(CLI::Range(1, 100000));
  cli.add_option("--first-seed", firstSeed, "The first player's seed (default 1)");
  cli.add_option("--policy", policy,
                 "How players play, comma-separated: perfect (self-play) or casual (good, perfect or "
                 "early taps), and never-video or always-video for the doubled payouts");
  cli.add_option("--buy", buy,
                 "cheapest (the cheapest affordable upgrade first) or an order to keep, e.g. "
                 "jump,rocket,offline");
  cli.add_option("--session-runs", config.sessionRuns, "Runs in one sitting (default 10)")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--absence", config.absenceSeconds,
                 "Seconds away between sittings, paid as offline coins (default 3600)")
      ->check(CLI::Range(0.0, 1.0e8));
  cli.add_option("--think", config.thinkSeconds, "Seconds in the menu between runs (default 3)")
      ->check(CLI::Range(0.0, 3600.0));
  cli.add_option("--video-seconds", config.videoSeconds, "Length of a rewarded video (default 30)")
      ->check(CLI::Range(0.0, 3600.0));
  auto* settingsOption = cli.add_option("--settings", settingsFile, "Remote settings file (default: every default)");
  cli.add_option("--compare", compare, "Two remote settings files (or 'defaults') on the same plots")
      ->expected(2)
      ->excludes(settingsOption);
  cli.add_option("--out", outDir, "Where balance.csv, balance.json and the plots go (default balance-out)");
  cli.add_option("--jobs", jobs, "Players simulated at once, one process each (default: the cores)")
      ->check(CLI::Range(1, 1024));
  cli.add_flag("--no-plots", noPlots, "Write only the CSV and JSON");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  zv::Log::Init(false);
  spdlog::set_level(spdlog::level::warn);

  std::istringstream policies(policy);
  for (std::string name; std::getline(policies, name, ',');) {
    if (name == "perfect") {
      config.launch = zv::LaunchPolicy::Perfect;
    } else if (name == "casual") {
      config.launch = zv::LaunchPolicy::Casual;
    } else if (name == "never-video") {
      config.alwaysVideo = false;
    } else if (name == "always-video") {
      config.alwaysVideo = true;
    } else {
      std::cerr << "unknown policy '" << name << "' (perfect, casual, never-video, always-video)\n";
      return 2;
    }
  }
  if (buy != "cheapest") {
    std::string error;
    if (!zv::ParseBuyOrder(buy, config.buyOrder, error)) {
      std::cerr << "--buy: " << error << "\n";
      return 2;
    }
  }
  std::vector<Settings> settings;
  if (!compare.empty()) {
    for (const std::string& f : compare) settings.push_back(SettingsFor(f));
    if (settings[0].name == settings[1].name) {
      settings[0].name += " (A)";
      settings[1].name += " (B)";
    }
  } else {
    settings.push_back(settingsFile.empty() ? Settings{"defaults", ""} : SettingsFor(settingsFile));
  }
  for (const Settings& s : settings) {
    std::string error;
    if (!s.file.empty() && !CheckSettingsFile(s.file, error)) {
      std::cerr << error << "\n";
      return 2;
    }
  }

  const std::filesystem::path out(outDir);
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::cerr << "cannot create " << out.string() << ": " << ec.message() << "\n";
    return 2;
  }
  const int count = seeds * static_cast<int>(settings.size());
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> failures;
  const auto results = zv::WorkerPool::Run(
      count, jobs,
      [&](int index) {
        SimulationConfig c = config;
        c.settingsFile = settings[static_cast<std::size_t>(index / seeds)].file;
        const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(index % seeds);
        zv::PlayerSimulation player(c, seed);
        const std::vector<zv::RunRecord> runs = player.Play();
        return nlohmann::json{{"runs", runs},
                              {"parachute_distance", player.parachuteDistance()},
                              {"booster_level", player.boosterLevel()}};
      },
      out / (".work-" + std::to_string(::getpid())), failures);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::vector<zv::SeedResult> players;
  nlohmann::json playersJson = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    const auto& r = results[static_cast<std::size_t>(i)];
    if (!r) continue;
    zv::SeedResult p;
    p.settings = settings[static_cast<std::size_t>(i / seeds)].name;
    p.seed = firstSeed + static_cast<std::uint64_t>(i % seeds);
    p.runs = (*r)["runs"].get<std::vector<zv::RunRecord>>();
    p.parachuteDistance = (*r)["parachute_distance"].get<float>();
    p.boosterLevel = (*r)["booster_level"].get<int>();
    playersJson.push_back({{"settings", p.settings},
                           {"seed", p.seed},
                           {"parachute_distance", p.parachuteDistance},
                           {"booster_level", p.boosterLevel},
                           {"runs", (*r)["runs"]}});
    players.push_back(std::move(p));
  }
  int totalRuns = 0;
  for (const zv::SeedResult& p : players) totalRuns += static_cast<int>(p.runs.size());
  const int workers = std::min(jobs, count);
  const nlohmann::json summary = zv::BalanceReport::Summary(players);
  const nlohmann::json doc = {
      {"tool", "zorvane-balance"},
      {"build", zv::BuildId()},
      {"config", ConfigJson(config, settings, seeds, firstSeed, policy, buy)},
      {"speed",
       {{"runs", totalRuns}, {"seconds", seconds}, {"processes", workers},
        {"runs_per_second", seconds > 0.0 ? totalRuns / seconds : 0.0}}},
      {"summary", summary},
      {"players", playersJson}};
  std::ofstream(out / "balance.json", std::ios::trunc) << doc.dump(1) << '\n';
  std::ofstream(out / "balance.csv", std::ios::trunc) << zv::BalanceReport::Csv(players);

  std::cout << zv::BalanceReport::Text(summary);
  std::printf("%d runs in %.1f s on %d processes: %.1f runs per second\n", totalRuns, seconds, workers,
              seconds > 0.0 ? totalRuns / seconds : 0.0);
  std::cout << "wrote " << (out / "balance.csv").string() << " and " << (out / "balance.json").string()
            << "\n";
  for (const std::string& f : failures) std::cerr << "failed: " << f << "\n";
  int code = failures.empty() ? 0 : 1;
  if (!noPlots && !players.empty()) {
    const int plots = DrawPlots(out / "balance.json", out);
    if (code == 0) code = plots;
  }
  return code;
}
