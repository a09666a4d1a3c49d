/*
 * Rebuilds players from a collector's event table and reports them in JSON. Read walks the events
 * device by device in sequence order and hands the run ends to that device's Player, which numbers
 * the runs and watches for the first rise in upgrade levels. Drawn then turns the collected
 * players into the report and its single summary entry. The order of the query matters throughout:
 * run numbers, the start of a device's clock and the baseline levels all come from whichever event
 * is met first.
 */
#include "tools/AnalyticsPlayers.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <map>
#include <utility>
#include <vector>

#include "platform/store/SqliteStatement.h"

namespace zv {
namespace {

/// Seconds since 1970 of an event time ("2027-01-03T19:55:48.169Z"); nothing when malformed.
std::optional<double> ParseTime(const std::string& text) {
  // Seven conversions have to succeed, so a time without its milliseconds yields six and is
  // refused.
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3dZ", &y, &mo, &d, &h, &mi, &s, &ms) != 7)
    return std::nullopt;
  // tm counts years from 1900 and months from zero, so January 2027 is stored as 127 and 0.
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // timegm reads the fields as UTC, so the result doesn't depend on the machine's time zone.
  // Milliseconds become the fraction: 169 adds 0.169.
  return static_cast<double>(timegm(&tm)) + ms / 1000.0;
}

/// A number among an event's parameters ([{"name", "type", "value"}...]); nothing when absent.
std::optional<double> Param(const nlohmann::json& list, const char* name) {
  // Parameters that failed to parse arrive as a discarded value, which is no array, and so count
  // as having no parameters.
  if (!list.is_array()) return std::nullopt;
  for (const nlohmann::json& p : list) {
    // An entry with the right name but a value that is not a number is passed over, and the search
    // goes on.
    if (p.is_object() && p.value("name", "") == name && p.contains("value") &&
        p["value"].is_number())
      return p["value"].get<double>();
  }
  return std::nullopt;
}

/// The upgrade levels a run ended with ("LEVEL_FAIL2"); nothing unless all three are there.
std::optional<std::array<double, 3>> Levels(const nlohmann::json& params) {
  // The order of the names fixes the index of each level, which lets AddRun compare two runs index
  // by index.
  std::array<double, 3> levels{};
  const char* names[] = {"skill_jump", "skill_rocket", "skill_cash"};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto level = Param(params, names[i]);
    if (!level) return std::nullopt;
    levels[i] = *level;
  }
  return levels;
}

// Takes its own copy because it sorts. An even count averages the middle two: 1, 2, 3, 10 gives a
// median of 2.5. An empty list gives nulls, so "nobody got there" can't be mistaken for zero.
nlohmann::json Spread(std::vector<double> values) {
  if (values.empty()) return {{"median", nullptr}, {"min", nullptr}, {"max", nullptr}};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  return {{"median", median}, {"min", values.front()}, {"max", values.back()}};
}

// What is gathered about one device while its events go by. The two kinds of run end are counted
// separately, so a number in `runs` and one in `productRuns` need not mean the same run.
struct Player {
  std::optional<double> firstTime;
  nlohmann::json runs = nlohmann::json::array();
  /// The run ends that carry the upgrade levels: those of the first, and the first run past them.
  int productRuns = 0;
  std::optional<std::array<double, 3>> firstLevels;
  std::optional<std::pair<double, double>> firstUpgrade;  // run, minute

  void AddRun(const std::string& name, const nlohmann::json& params, double minute) {
    if (name == "LEVEL_FAIL") {
      // A run end without a distance is dropped and takes no number, so the numbering stays
      // consecutive from 1.
      const auto distance = Param(params, "distance");
      if (distance)
        runs.push_back({{"run", runs.size() + 1}, {"distance", *distance}, {"minute", minute}});
      return;
    }
    // Read lets only two event names through, so what gets here is "LEVEL_FAIL2".
    const auto levels = Levels(params);
    if (!levels) return;
    ++productRuns;
    if (!firstLevels) {
      firstLevels = levels;
    } else if (!firstUpgrade) {
      // Levels are compared with the first run's, not the previous run's, and one higher level is
      // enough. With levels 1,1,1 then 1,1,1 then 1,2,1 the first upgrade is run 3; later rises
      // are ignored.
      for (std::size_t i = 0; i < levels->size(); ++i) {
        if ((*levels)[i] > (*firstLevels)[i]) {
          firstUpgrade = {productRuns, minute};
          break;
        }
      }
    }
  }
};

/// A run that never left the ramp (a tap before the ready zone) flies nothing.
bool LostEarly(const nlohmann::json& run) { return run["distance"].get<double>() <= 0.0; }

/// The players with runs, in the simulation's shape, and their summary.
nlohmann::json Drawn(std::map<std::string, Player>& players, const std::string& source) {
  nlohmann::json doc{{"source", source}, {"players", nlohmann::json::array()}};
  std::vector<double> runsTo500, minutesTo500, runsToUpgrade, minutesToUpgrade;
  std::size_t longest = 0;
  std::size_t played = 0;
  std::size_t lostEarly = 0;
  bool levelsSent = false;
  for (auto& [device, player] : players) {
    // Looked at before the skip below, so a device that sent levels but no distances still shows
    // that levels are being sent.
    levelsSent = levelsSent || player.productRuns > 0;
    if (player.runs.empty()) continue;
    longest = std::max(longest, player.runs.size());
    played += player.runs.size();
    lostEarly += std::count_if(player.runs.begin(), player.runs.end(), LostEarly);
    if (player.firstUpgrade) {
      runsToUpgrade.push_back(player.firstUpgrade->first);
      minutesToUpgrade.push_back(player.firstUpgrade->second);
    }
    // The break leaves at most one entry per player, the earliest run at or past the milestone.
    for (const nlohmann::json& run : player.runs) {
      if (run["distance"].get<double>() >= AnalyticsPlayers::kMilestoneDistance) {
        runsTo500.push_back(run["run"].get<double>());
        minutesTo500.push_back(run["minute"].get<double>());
        break;
      }
    }
    // The runs are moved out here, so anything that reads them has to come earlier in the loop.
    doc["players"].push_back(
        {{"settings", "real players"}, {"device", device}, {"runs", std::move(player.runs)}});
  }
  const auto milestone = [](const std::vector<double>& runs, const std::vector<double>& minutes) {
    return nlohmann::json{
        {"reached", runs.size()}, {"runs", Spread(runs)}, {"minutes", Spread(minutes)}};
  };
  // Missed zones fly a little off the ramp like a short flight: only the early taps are told.
  const nlohmann::json lost{{"early", lostEarly},
                            {"missed", nullptr},
                            {"share", played > 0 ? double(lostEarly) / played : 0.0}};
  nlohmann::json milestones{{"500m", milestone(runsTo500, minutesTo500)}};
  // The braces make a one-element array, not a string, which the push_back below needs.
  nlohmann::json unavailable{"missed_zones"};
  if (levelsSent)
    milestones["first_upgrade"] = milestone(runsToUpgrade, minutesToUpgrade);
  else
    unavailable.push_back("first_upgrade");
  doc["summary"] = nlohmann::json::array({{{"settings", "real players"},
                                           {"seeds", doc["players"].size()},
                                           {"runs", longest},
                                           {"milestones", milestones},
                                           {"lost_runs", lost},
                                           {"unavailable", unavailable}}});
  return doc;
}

}  // namespace

std::optional<nlohmann::json> AnalyticsPlayers::Read(const std::filesystem::path& db,
                                                     std::string& error) {
  // SQLite normally sets the handle even when opening fails, so the error text can be read from it
  // and it still has to be closed. Read-only mode also keeps a mistyped path from creating an
  // empty database.
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + db.string() + ": " + sqlite3_errmsg(handle);
    sqlite3_close_v2(handle);
    return std::nullopt;
  }
  std::map<std::string, Player> players;
  {
    // The inner scope ends the statement's life before the connection is closed. Preparing fails
    // when the table or one of its columns is absent, which is how a foreign database is
    // recognised.
    SqliteStatement rows(handle,
                         "SELECT device, source, name, params, time FROM events"
                         " ORDER BY device, seq");
    if (rows.PrepareResult() != SQLITE_OK) {
      error = db.string() + " is not a collector's database: " + sqlite3_errmsg(handle);
      sqlite3_close_v2(handle);
      return std::nullopt;
    }
    while (sqlite3_step(rows.Get()) == SQLITE_ROW) {
      Player& player = players[sqlite::ColumnText(rows.Get(), 0)];
      const auto time = ParseTime(sqlite::ColumnText(rows.Get(), 4));
      // Any event with a readable time can start the device's clock, so this comes before the
      // filter on run ends. A run ending 90 seconds after that event gets minute 1.5.
      if (time && !player.firstTime) player.firstTime = time;
      const std::string source = sqlite::ColumnText(rows.Get(), 1);
      const std::string name = sqlite::ColumnText(rows.Get(), 2);
      // "LEVEL_FAIL2" is taken from whichever log sends it: the game sends it to none today.
      if (!(source == "device-analytics" && name == "LEVEL_FAIL") && name != "LEVEL_FAIL2")
        continue;
      const double minute = time && player.firstTime ? (*time - *player.firstTime) / 60.0 : 0.0;
      // Parsing with exceptions off turns broken text into a discarded value instead of ending the
      // whole read.
      player.AddRun(name, nlohmann::json::parse(sqlite::ColumnText(rows.Get(), 3), nullptr, false),
                    minute);
    }
  }
  sqlite3_close_v2(handle);

  return Drawn(players, db.string());
}

}  // namespace zv
