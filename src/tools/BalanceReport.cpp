/*
 * Condenses simulated players into a summary and renders it for people and spreadsheets. Summary
 * groups the players by settings name and measures each group with RunReaching and
 * LongestUpgradeWait, reducing the figures to median, minimum and maximum. Text prints that JSON
 * and looks values up by the keys Summary wrote, so the two have to change together. Csv bypasses
 * the summary and writes the raw runs.
 */
#include "tools/BalanceReport.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace zv {

namespace {

// Works on a copy because it sorts. The values 4, 1, 3 give a median of 3, and 4, 1, 3, 2 give
// 2.5. An empty list yields nulls, which Number later prints as a dash.
nlohmann::json Spread(std::vector<double> values) {
  if (values.empty())
    return nlohmann::json{{"median", nullptr}, {"min", nullptr}, {"max", nullptr}};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
  return nlohmann::json{{"median", median}, {"min", values.front()}, {"max", values.back()}};
}

std::string Number(const nlohmann::json& v, const char* format) {
  if (!v.is_number()) return "-";
  char text[32];
  std::snprintf(text, sizeof text, format, v.get<double>());
  return text;
}

}  // namespace

// Returns the number of the first run that meets the milestone, or 0 for never, which is free
// because runs count from 1. A name not tested here also gives 0, so a new entry in kMilestones
// needs its own condition.
int BalanceReport::RunReaching(const SeedResult& player, const std::string& milestone) {
  for (const RunRecord& r : player.runs) {
    // The parachute compares the best distance so far, while "500m" needs a single finished run of
    // that length. The booster needs a level above the player's mark, not equal to it.
    const bool reached = (milestone == "first_upgrade" && r.upgradesBought > 0) ||
                         (milestone == "500m" && r.ended && r.distance >= 500.0f) ||
                         (milestone == "parachute" && r.best >= player.parachuteDistance) ||
                         (milestone == "booster_level" && r.level > player.boosterLevel);
    if (reached) return r.run;
  }
  return 0;
}

// Finds the longest stretch of runs without a purchase, up to `throughRun`. Purchases in runs 2
// and 5 with a limit of 10 give gaps of 3 and 5, so the answer is 5.
int BalanceReport::LongestUpgradeWait(const SeedResult& player, int throughRun) {
  int longest = 0;
  int lastPurchase = 0;
  int bought = 0;
  for (const RunRecord& r : player.runs) {
    if (r.run > throughRun) break;
    // `upgradesBought` is a running total, so only a rise marks a purchase. Several upgrades
    // bought in the same run count as one.
    if (r.upgradesBought > bought) {
      if (lastPurchase > 0) longest = std::max(longest, r.run - lastPurchase);
      lastPurchase = r.run;
      bought = r.upgradesBought;
    }
  }
  // A player who never bought waited the whole span.
  if (lastPurchase == 0) return throughRun;
  // The stretch after the last purchase counts too, though no later purchase closes it.
  return std::max(longest, throughRun - lastPurchase);
}

nlohmann::json BalanceReport::Summary(const std::vector<SeedResult>& players) {
  // Names are kept in order of first appearance, so the groups follow the order in which the
  // settings were given.
  std::vector<std::string> names;
  for (const SeedResult& p : players) {
    if (std::find(names.begin(), names.end(), p.settings) == names.end())
      names.push_back(p.settings);
  }
  nlohmann::json out = nlohmann::json::array();
  for (const std::string& name : names) {
    // Points into `players` instead of copying the runs; the pointers are used only within this
    // call.
    std::vector<const SeedResult*> group;
    for (const SeedResult& p : players) {
      if (p.settings == name) group.push_back(&p);
    }
    nlohmann::json milestones = nlohmann::json::object();
    for (const char* m : kMilestones) {
      std::vector<double> runs;
      std::vector<double> minutes;
      for (const SeedResult* p : group) {
        const int run = RunReaching(*p, m);
        if (run == 0) continue;
        runs.push_back(run);
        // Run n sits at index n - 1, which holds only while a player's runs are numbered from 1
        // without gaps.
        minutes.push_back(p->runs[static_cast<std::size_t>(run) - 1].minute);
      }
      milestones[m] = {
          {"reached", runs.size()}, {"runs", Spread(runs)}, {"minutes", Spread(minutes)}};
    }
    std::vector<double> perMinute;
    std::vector<double> lastDistance;
    std::vector<double> waits;
    int early = 0;
    int missed = 0;
    int played = 0;
    for (const SeedResult* p : group) {
      // A player without runs still counts among the seeds but adds nothing to the figures, and
      // back() below needs at least one run.
      if (p->runs.empty()) continue;
      waits.push_back(LongestUpgradeWait(*p, kEarlyRuns));
      for (const RunRecord& r : p->runs) {
        early += r.lost == "early" ? 1 : 0;
        missed += r.lost == "missed" ? 1 : 0;
      }
      played += static_cast<int>(p->runs.size());
      double earned = 0.0;
      for (const RunRecord& r : p->runs) earned += r.coinsEarned;
      // The last run's minute serves as the playing time: 1200 coins by minute 40 make 30 a
      // minute. A time of zero is left out to avoid dividing by it.
      const double minutes = p->runs.back().minute;
      if (minutes > 0.0) perMinute.push_back(earned / minutes);
      lastDistance.push_back(p->runs.back().distance);
    }
    // The run count, parachute distance and booster level are taken from the group's first player
    // and stand for the whole group.
    out.push_back({{"settings", name},
                   {"seeds", group.size()},
                   {"runs", group.empty() ? 0 : group.front()->runs.size()},
                   {"parachute_distance", group.empty() ? 0.0f : group.front()->parachuteDistance},
                   {"booster_level", group.empty() ? 0 : group.front()->boosterLevel},
                   {"milestones", milestones},
                   {"coins_per_minute", Spread(perMinute)},
                   {"distance_last_run", Spread(lastDistance)},
                   {"longest_upgrade_wait", Spread(waits)},
                   {"lost_runs",
                    {{"early", early},
                     {"missed", missed},
                     {"share", played > 0 ? double(early + missed) / played : 0.0}}}});
  }
  return out;
}

std::string BalanceReport::Csv(const std::vector<SeedResult>& players) {
  std::ostringstream out;
  // The header, the format and the arguments below list the same twenty columns in the same order;
  // a new column has to go into all three.
  out << "settings,seed,run,distance,launch_factor,lost,ended,video,coins_earned,balance,jump,"
         "rocket,offline,parachute,diamonds,achievements,level,best,minute,upgrades_bought\n";
  for (const SeedResult& p : players) {
    for (const RunRecord& r : p.runs) {
      char line[512];
      std::snprintf(line, sizeof line,
                    "%s,%llu,%d,%.3f,%.2f,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.3f,%.4f,%d\n",
                    p.settings.c_str(), static_cast<unsigned long long>(p.seed), r.run,
                    static_cast<double>(r.distance), static_cast<double>(r.launchFactor),
                    r.lost.c_str(), r.ended ? 1 : 0, r.video ? 1 : 0, r.coinsEarned, r.balance,
                    r.jump, r.rocket, r.offline, r.parachute, r.diamonds, r.achievements, r.level,
                    static_cast<double>(r.best), r.minute, r.upgradesBought);
      out << line;
    }
  }
  return out.str();
}

std::string BalanceReport::Text(const nlohmann::json& summary) {
  std::ostringstream out;
  for (const nlohmann::json& s : summary) {
    // Counts are streamed straight from the JSON, while figures that may be null go through
    // Number.
    out << s["settings"].get<std::string>() << " (" << s["seeds"] << " players, " << s["runs"]
        << " runs each):\n";
    for (const char* m : kMilestones) {
      const nlohmann::json& ms = s["milestones"][m];
      out << "  " << m << ": reached by " << ms["reached"] << ", run "
          << Number(ms["runs"]["median"], "%.1f") << " (" << Number(ms["runs"]["min"], "%.0f")
          << "-" << Number(ms["runs"]["max"], "%.0f") << "), minute "
          << Number(ms["minutes"]["median"], "%.1f") << "\n";
    }
    out << "  coins per minute: " << Number(s["coins_per_minute"]["median"], "%.1f")
        << ", last run: " << Number(s["distance_last_run"]["median"], "%.1f") << " m\n";
    const nlohmann::json& wait = s["longest_upgrade_wait"];
    out << "  longest wait between upgrades through run " << kEarlyRuns << ": "
        << Number(wait["median"], "%.1f") << " runs (" << Number(wait["min"], "%.0f") << "-"
        << Number(wait["max"], "%.0f") << ")\n";
    const nlohmann::json& lost = s["lost_runs"];
    // The share is stored as a fraction, so 0.125 is printed as 12.5 %.
    out << "  runs lost: " << lost["early"] << " too early, " << lost["missed"] << " missed ("
        << Number(lost["share"].get<double>() * 100.0, "%.1f") << " %)\n";
  }
  return out.str();
}

}  // namespace zv
