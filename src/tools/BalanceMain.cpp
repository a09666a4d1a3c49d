// zorvane-balance: simulated players from a fresh save through many runs, on the game's own
// code, headless and one process a player; writes CSV, JSON and plots for the designers.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "app/BuildId.h"
#include "platform/core/Log.h"
#include "tools/AnalyticsPlayers.h"
#include "tools/BalanceReport.h"
#include "tools/PlayerSimulation.h"
#include "tools/WorkerPool.h"

namespace {

using zv::SimulationConfig;

/// A settings choice: a name for the plots and a file (empty: every default).
struct Settings {
  // The report groups players by this name, so two compared settings need different ones.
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
  // With exceptions off, a syntax error comes back as a discarded value. Valid JSON of another
  // kind, such as an array, is refused by the second test.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + " is not a JSON object of remote settings";
    return false;
  }
  return true;
}

/// The game's own settings, which the players play under unless told otherwise.
const std::string kShippedSettings = std::string(ZORVANE_ASSETS_DIR) + "/remote-config.json";

Settings SettingsFor(const std::string& arg) {
  if (arg == "defaults") return {"defaults", ""};
  const std::filesystem::path path = std::filesystem::absolute(arg);
  // The error code keeps a path that doesn't exist from throwing. The comparison is then false,
  // and CheckSettingsFile reports the unreadable file later.
  std::error_code ec;
  if (std::filesystem::equivalent(path, kShippedSettings, ec)) return {"shipped", path.string()};
  return {path.stem().string(), path.string()};
}

// Records the choices that shaped the players next to their results. Policy and buying order are
// kept as typed, and the built-in defaults show up as an empty file name.
nlohmann::json ConfigJson(const SimulationConfig& c, const std::vector<Settings>& settings,
                          int seeds, std::uint64_t firstSeed, const std::string& policy,
                          const std::string& buy) {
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
                        {"casual_mix",
                         {{"perfect", c.casualPerfect},
                          {"good", c.casualGood},
                          {"early_taps", c.casualEarlyTaps},
                          {"missed_zones", c.casualMissedZones}}},
                        {"settings", files}};
}

// Runs the plotting script on a written report and returns 0, or 3 when the command fails. The
// JSON file has to be complete on disk before this is called, since the script is given only its
// path and the output folder.
int DrawPlots(const std::filesystem::path& json, const std::filesystem::path& out) {
  // Debian's interpreter, whose packages hold the plotting library, before any other on the path.
  const std::string python =
      std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  // The quotes keep a path with spaces together as one argument for the shell.
  const std::string command = python + " '" + std::string(ZORVANE_PLOT_SCRIPT) + "' '" +
                              json.string() + "' '" + out.string() + "'";
  const int status = std::system(command.c_str());
  if (status != 0) {
    std::cerr << "the plots were not drawn (" << command << " failed; is python3-matplotlib "
              << "installed? scripts/deps.sh installs it)\n";
    return 3;
  }
  return 0;
}

/// What the command line asks for.
struct Options {
  // The simulation's own settings are filled in place by the command line, then by ApplyPlayStyle.
  // The settings file in it is set later, for each player, in Simulate.
  SimulationConfig config;
  int seeds = 20;
  std::uint64_t firstSeed = 1;
  // Kept as typed, both for the report and for ApplyPlayStyle to take apart.
  std::string policy = "perfect";
  std::string buy = "cheapest";
  std::string settingsFile = kShippedSettings;
  // Either empty or exactly two entries, which the option's expected count enforces and
  // ChosenSettings relies on.
  std::vector<std::string> compare;
  std::string outDir = "balance-out";
  // hardware_concurrency may return 0 when the number of cores is unknown, hence the floor of 1.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool noPlots = false;
  std::string fromAnalytics;
  bool withSimulation = false;
};

// Binds each option straight to a field of `o`, so `o` has to outlive the parse. An option that
// isn't given leaves its field at the initial value, which means a default quoted in a help text
// has to be kept in step with that value by hand.
void AddOptions(CLI::App& cli, Options& o) {
  SimulationConfig& config = o.config;
  cli.add_option("--runs", config.runs, "Runs a player plays (default 60)")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--seeds", o.seeds, "Players, one seed each (default 20)")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--first-seed", o.firstSeed, "The first player's seed (default 1)");
  // No check is attached here: the words are validated in ApplyPlayStyle, after parsing.
  cli.add_option(
      "--policy", o.policy,
      "How players play, comma-separated: perfect (self-play) or casual (launches from the "
      "perfect, good or early part of the ready zone, and some runs lost), and never-video or "
      "always-video for the doubled payouts");
  cli.add_option("--early-taps", config.casualEarlyTaps,
                 "Share of a casual player's runs lost to a tap before the ready zone, TOO "
                 "EARLY! (default 0.0625)")
      ->check(CLI::Range(0.0, 1.0));
  cli.add_option("--missed-zones", config.casualMissedZones,
                 "Share of a casual player's runs lost to no tap at all, MISSED! (default 0.0625)")
      ->check(CLI::Range(0.0, 1.0));
  cli.add_option("--buy", o.buy,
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
  // The option is kept so that --compare can exclude it; giving both is a parse error.
  auto* settingsOption =
      cli.add_option("--settings", o.settingsFile,
                     "Remote settings file, or 'defaults' for the built-in values (default: the "
                     "game's own, assets/remote-config.json)");
  cli.add_option("--compare", o.compare,
                 "Two remote settings files (or 'defaults') on the same plots")
      ->expected(2)
      ->excludes(settingsOption);
  cli.add_option("--out", o.outDir,
                 "Where balance.csv, balance.json and the plots go (default balance-out)");
  cli.add_option("--jobs", o.jobs,
                 "Players simulated at once, one process each (default: the cores)")
      ->check(CLI::Range(1, 1024));
  cli.add_flag("--no-plots", o.noPlots, "Write only the CSV and JSON");
  cli.add_option("--from-analytics", o.fromAnalytics,
                 "Draw real players from a collector's database (zorvane-collect --db) instead "
                 "of simulating; writes analytics.json and the plots");
  cli.add_flag("--with-simulation", o.withSimulation,
               "With --from-analytics: simulate as well (--settings, --runs, --seeds...) and draw "
               "the real players beside the simulated ones");
}

/// Applies --policy and --buy to the simulation; false (the fault named) on a word it does not
/// know.
bool ApplyPlayStyle(Options& o) {
  // Launch style and video habit are separate settings, so "casual,never-video" sets both. Of two
  // words for the same setting the later one wins, and a setting that no word mentions keeps its
  // default.
  std::istringstream policies(o.policy);
  for (std::string name; std::getline(policies, name, ',');) {
    if (name == "perfect") {
      o.config.launch = zv::LaunchPolicy::Perfect;
    } else if (name == "casual") {
      o.config.launch = zv::LaunchPolicy::Casual;
    } else if (name == "never-video") {
      o.config.alwaysVideo = false;
    } else if (name == "always-video") {
      o.config.alwaysVideo = true;
    } else {
      std::cerr << "unknown policy '" << name << "' (perfect, casual, never-video, always-video)\n";
      return false;
    }
  }
  // Both are shares of the same runs, so they can't add up to more than 1. Each passes its own
  // range check at 0.6 and 0.5, but the sum of 1.1 is refused here.
  if (o.config.casualEarlyTaps + o.config.casualMissedZones > 1.0) {
    std::cerr << "--early-taps and --missed-zones together exceed every run\n";
    return false;
  }
  // "cheapest" is not an order to parse; it leaves the configured buying order as it was.
  if (o.buy != "cheapest") {
    std::string error;
    if (!zv::ParseBuyOrder(o.buy, o.config.buyOrder, error)) {
      std::cerr << "--buy: " << error << "\n";
      return false;
    }
  }
  return true;
}

/// The settings the players play under, one or the two compared; empty (the fault named) when a
/// file is not a settings object.
std::vector<Settings> ChosenSettings(const Options& o) {
  std::vector<Settings> settings;
  if (!o.compare.empty()) {
    for (const std::string& f : o.compare) settings.push_back(SettingsFor(f));
    // Files with the same stem in different folders would merge into one group in the report.
    // a/x.json and b/x.json therefore become "x (A)" and "x (B)".
    if (settings[0].name == settings[1].name) {
      settings[0].name += " (A)";
      settings[1].name += " (B)";
    }
  } else {
    settings.push_back(SettingsFor(o.settingsFile));
  }
  // An empty file name stands for the built-in defaults, so there is nothing to check. Checking
  // here stops a bad file before any player is simulated.
  for (const Settings& s : settings) {
    std::string error;
    if (!s.file.empty() && !CheckSettingsFile(s.file, error)) {
      std::cerr << error << "\n";
      return {};
    }
  }
  return settings;
}

/// Every player of every settings, `seeds` a settings, each in a process of its own.
std::vector<std::optional<nlohmann::json>> Simulate(const Options& o,
                                                    const std::vector<Settings>& settings,
                                                    const std::filesystem::path& out,
                                                    std::vector<std::string>& failures) {
  // Players are numbered in one sequence, one block of `seeds` per settings. CollectPlayers
  // decodes the same numbering, so the two have to change together.
  const int count = o.seeds * static_cast<int>(settings.size());
  // The work folder's name carries this process's id, so two runs at the same time into one output
  // folder don't share it.
  return zv::WorkerPool::Run(
      count, o.jobs,
      [&](int index) {
        // Each player gets its own copy of the configuration, because the settings file differs
        // between blocks.
        SimulationConfig c = o.config;
        // With 20 seeds and two settings, index 25 falls in block 1 and has seed offset 5. Both
        // settings use the same seeds, so a comparison sets like players against each other.
        c.settingsFile = settings[static_cast<std::size_t>(index / o.seeds)].file;
        const std::uint64_t seed = o.firstSeed + static_cast<std::uint64_t>(index % o.seeds);
        zv::PlayerSimulation player(c, seed);
        const std::vector<zv::RunRecord> runs = player.Play();
        // The result travels back as JSON, and CollectPlayers reads it by these same keys.
        return nlohmann::json{{"runs", runs},
                              {"parachute_distance", player.parachuteDistance()},
                              {"booster_level", player.boosterLevel()}};
      },
      out / (".work-" + std::to_string(::getpid())), failures);
}

/// The players whose processes gave a result, and the same as they are written into the report.
struct Players {
  std::vector<zv::SeedResult> results;
  nlohmann::json json = nlohmann::json::array();
  // Runs summed over the players that gave a result, used for the speed figures.
  int runs = 0;
};

// Turns the raw results into the typed form that BalanceReport works on and, alongside, the JSON
// written into the report.
Players CollectPlayers(const std::vector<std::optional<nlohmann::json>>& results, const Options& o,
                       const std::vector<Settings>& settings) {
  Players players;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const auto& r = results[i];
    // A player without a result leaves its slot empty instead of shifting the others, so the index
    // still tells settings and seed. With 20 seeds, slot 25 is the sixth player of the second
    // settings whether or not slot 24 is filled.
    if (!r) continue;
    zv::SeedResult p;
    p.settings = settings[i / static_cast<std::size_t>(o.seeds)].name;
    p.seed = o.firstSeed + static_cast<std::uint64_t>(i % static_cast<std::size_t>(o.seeds));
    p.runs = (*r)["runs"].get<std::vector<zv::RunRecord>>();
    p.parachuteDistance = (*r)["parachute_distance"].get<float>();
    p.boosterLevel = (*r)["booster_level"].get<int>();
    players.json.push_back({{"settings", p.settings},
                            {"seed", p.seed},
                            {"parachute_distance", p.parachuteDistance},
                            {"booster_level", p.boosterLevel},
                            {"runs", (*r)["runs"]}});
    // Counted before the move below, which leaves `p` without its runs.
    players.runs += static_cast<int>(p.runs.size());
    players.results.push_back(std::move(p));
  }
  return players;
}

/// Writes one report file whole; false (the fault named) when it could not be written.
bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::trunc);
  file << text;
  // Closing flushes the buffer, so a write that fails only at that point, as on a full disk, still
  // shows in the test that follows.
  file.close();
  if (!file) {
    std::cerr << "cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

/// --with-simulation: the real players and their summary join the simulation's report.
bool AddRealPlayers(const Options& o, nlohmann::json& doc) {
  // Appends to the "players" and "summary" arrays, which the document has to hold already. As main
  // calls this after its own summary is computed, the real players reach the JSON report but not
  // the CSV or the printed text.
  std::string error;
  const std::optional<nlohmann::json> real = zv::AnalyticsPlayers::Read(o.fromAnalytics, error);
  if (!real) {
    std::cerr << error << "\n";
    return false;
  }
  for (const nlohmann::json& p : (*real)["players"]) doc["players"].push_back(p);
  for (const nlohmann::json& s : (*real)["summary"]) doc["summary"].push_back(s);
  doc["source"] = (*real)["source"];
  return true;
}

/// --from-analytics: the players a collector saw, drawn on the simulation's plots.
int FromAnalytics(const Options& o) {
  // Handles the real players without simulating any. Returns 0 on success, 2 when the database
  // can't be read or the output can't be written, and otherwise what DrawPlots returns.
  std::string error;
  const std::optional<nlohmann::json> doc = zv::AnalyticsPlayers::Read(o.fromAnalytics, error);
  if (!doc) {
    std::cerr << error << "\n";
    return 2;
  }
  const std::filesystem::path out(o.outDir);
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec || !WriteFile(out / "analytics.json", doc->dump(1) + '\n')) {
    std::cerr << "cannot write into " << out.string() << "\n";
    return 2;
  }
  // Read puts one entry into the summary even when no player had runs, so index 0 is there.
  const nlohmann::json& summary = (*doc)["summary"][0];
  const nlohmann::json& milestone = summary["milestones"]["500m"];
  // The JSON values are streamed as they are, so a median nobody reached prints as null.
  std::cout << summary["seeds"] << " players, up to " << summary["runs"] << " runs; 500 m by "
            << milestone["reached"] << " (median run " << milestone["runs"]["median"] << ", minute "
            << milestone["minutes"]["median"]
            << "); runs lost early (0 m): " << summary["lost_runs"]["early"]
            << "; not in the sent events: " << summary["unavailable"].dump() << "\n";
  // Without players there is nothing to plot. The JSON file has been written by now, and this
  // counts as success.
  if (o.noPlots || (*doc)["players"].empty()) return 0;
  return DrawPlots(out / "analytics.json", out);
}

}  // namespace

// Exit codes: 0 when all went well, 1 when some player failed, 2 for unusable input or output, 3
// when only the plots failed. A command-line error returns the code CLI11 picks.
int main(int argc, char** argv) {
  CLI::App cli{
      "Simulated players through the first runs of the game: distance, coins, upgrades and "
      "milestones under the remote settings, as CSV, JSON and plots."};
  Options o;
  AddOptions(cli, o);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help also arrives here as an exception; exit prints the text and returns 0 for
    // it.
    return cli.exit(e);
  }
  zv::Log::Init(false);
  // Quiets messages below warning, which would otherwise mix with the report on the console.
  spdlog::set_level(spdlog::level::warn);
  // Taken before the policy and settings checks, which matter only to simulated players.
  if (!o.fromAnalytics.empty() && !o.withSimulation) return FromAnalytics(o);

  if (!ApplyPlayStyle(o)) return 2;
  const std::vector<Settings> settings = ChosenSettings(o);
  if (settings.empty()) return 2;
  // The folder has to exist before Simulate, whose work folder lies inside it. A folder that is
  // there already is no error.
  const std::filesystem::path out(o.outDir);
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::cerr << "cannot create " << out.string() << ": " << ec.message() << "\n";
    return 2;
  }

  // The steady clock is unaffected by changes to the system time, so the measured speed can't be
  // skewed by one.
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> failures;
  const auto results = Simulate(o, settings, out, failures);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const Players players = CollectPlayers(results, o, settings);
  // There are never more processes than players: 16 jobs for 5 players is reported as 5.
  const int workers = std::min(o.jobs, static_cast<int>(results.size()));
  const double runsPerSecond = seconds > 0.0 ? players.runs / seconds : 0.0;
  // Covers the simulated players only, and the same value feeds both the JSON and the printed
  // text.
  const nlohmann::json summary = zv::BalanceReport::Summary(players.results);
  nlohmann::json doc = {
      {"tool", "zorvane-balance"},
      {"build", zv::BuildId()},
      {"config", ConfigJson(o.config, settings, o.seeds, o.firstSeed, o.policy, o.buy)},
      {"speed",
       {{"runs", players.runs},
        {"seconds", seconds},
        {"processes", workers},
        {"runs_per_second", runsPerSecond}}},
      {"summary", summary},
      {"players", players.json}};
  // Comes before both files are written, so an unreadable database ends the program without a
  // partial report.
  if (!o.fromAnalytics.empty() && !AddRealPlayers(o, doc)) return 2;
  if (!WriteFile(out / "balance.json", doc.dump(1) + '\n') ||
      !WriteFile(out / "balance.csv", zv::BalanceReport::Csv(players.results))) {
    return 2;
  }

  std::cout << zv::BalanceReport::Text(summary);
  std::printf("%d runs in %.1f s on %d processes: %.1f runs per second\n", players.runs, seconds,
              workers, runsPerSecond);
  std::cout << "wrote " << (out / "balance.csv").string() << " and "
            << (out / "balance.json").string() << "\n";
  for (const std::string& f : failures) std::cerr << "failed: " << f << "\n";
  // Failed players don't stop the report: files and plots are still made from the rest, and the
  // exit code tells of the loss.
  int code = failures.empty() ? 0 : 1;
  if (!o.noPlots && !players.results.empty()) {
    const int plots = DrawPlots(out / "balance.json", out);
    // A failed player outranks failed plots, so code 1 is not overwritten by 3.
    if (code == 0) code = plots;
  }
  return code;
}
