#include "tools/AnalyticsPlayers.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#include "platform/store/SqliteStatement.h"

namespace zv {
namespace {

/// Seconds since 1970 of an event time ("2027-01-03T19:55:48.169Z"); nothing when malformed.
std::optional<double> ParseTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3dZ", &y, &mo, &d, &h, &mi, &s, &ms) != 7)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return static_cast<double>(timegm(&tm)) + ms / 1000.0;
}

/// The run's distance from "LEVEL_FAIL"'s parameters ([{"name", "type", "value"}...]).
std::optional<double> Distance(const std::string& params) {
  const nlohmann::json list = nlohmann::json::parse(params, nullptr, false);
  if (!list.is_array()) return std::nullopt;
  for (const nlohmann::json& p : list) {
    if (p.is_object() && p.value("name", "") == "distance" && p.contains("value") &&
        p["value"].is_number())
      return p["value"].get<double>();
  }
  return std::nullopt;
}

nlohmann::json Spread(std::vector<double> values) {
  if (values.empty()) return {{"median", nullptr}, {"min", nullptr}, {"max", nullptr}};
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
  return {{"median", median}, {"min", values.front()}, {"max", values.back()}};
}

struct Player {
  std::optional<double> firstTime;
  nlohmann::json runs = nlohmann::json::array();
};

}  // namespace

std::optional<nlohmann::json> AnalyticsPlayers::Read(const std::filesystem::path& db,
                                                     std::string& error) {
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = "cannot open " + db.string() + ": " + sqlite3_errmsg(handle);
    sqlite3_close_v2(handle);
    return std::nullopt;
  }
  std::map<std::string, Player> players;
  {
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
      if (time && !player.firstTime) player.firstTime = time;
      if (sqlite::ColumnText(rows.Get(), 1) != "device-analytics" ||
          sqlite::ColumnText(rows.Get(), 2) != "LEVEL_FAIL")
        continue;
      const auto distance = Distance(sqlite::ColumnText(rows.Get(), 3));
      if (!distance) continue;
      const double minute = time && player.firstTime ? (*time - *player.firstTime) / 60.0 : 0.0;
      player.runs.push_back(
          {{"run", player.runs.size() + 1}, {"distance", *distance}, {"minute", minute}});
    }
  }
  sqlite3_close_v2(handle);

  nlohmann::json doc{{"source", db.string()}, {"players", nlohmann::json::array()}};
  std::vector<double> runsTo500, minutesTo500;
  std::size_t longest = 0;
  for (auto& [device, player] : players) {
    if (player.runs.empty()) continue;
    longest = std::max(longest, player.runs.size());
    for (const nlohmann::json& run : player.runs) {
      if (run["distance"].get<double>() >= kMilestoneDistance) {
        runsTo500.push_back(run["run"].get<double>());
        minutesTo500.push_back(run["minute"].get<double>());
        break;
      }
    }
    doc["players"].push_back(
        {{"settings", "real players"}, {"device", device}, {"runs", std::move(player.runs)}});
  }
  const nlohmann::json milestone{{"reached", runsTo500.size()},
                                 {"runs", Spread(runsTo500)},
                                 {"minutes", Spread(minutesTo500)}};
  doc["summary"] = nlohmann::json::array({{{"settings", "real players"},
                                           {"seeds", doc["players"].size()},
                                           {"runs", longest},
                                           {"milestones", {{"500m", milestone}}},
                                           {"unavailable", {"first_upgrade", "early_taps"}}}});
  return doc;
}

}  // namespace zv
