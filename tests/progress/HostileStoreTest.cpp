// Stored values at the ends of their range, as a damaged or edited save may hold them: a whole
// run with its payout and record leaves them at their bounds instead of wrapping round; and values
// that play cannot produce (out of range, of the wrong kind) read as their defaults, logged once,
// their rows removed.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/UiAutomation.h"
#include "platform/core/Input.h"
#include "platform/core/Platform.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SqlitePrefStore.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "support/GameApp.h"
#include "support/LogCapture.h"
#include "ui/UIProc.h"
#include "ui/WndGameOver.h"

namespace zv {
namespace {

struct StoreCase {
  const char* key;
  int stored;
  int after;  ///< the value after a run and its payout
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.key << "=" << c.stored; }

class HostileStoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(HostileStoreTest, ARunAndItsPayoutSaturate) {
  const StoreCase& c = GetParam();
  test::GameApp game;
  game.options.autoplay = true;
  Application& app = game.Launch();
  PrefStore& prefs = *Platform::Services().prefs;
  prefs.SetInt("isTutorialPassed", 2);
  prefs.SetInt(c.key, c.stored);
  prefs.Save();
  app.RunFor(1.0);
  app.Pointer(PointerEvent::Type::Down);
  app.RunFrames(1);
  app.Pointer(PointerEvent::Type::Up);
  // A run ends within 120 s whatever the levels say.
  for (int i = 0; i < 60 * 130 && !Data::s_isGameOver; ++i) app.RunFrame();
  ASSERT_TRUE(Data::s_isGameOver);
  app.RunFor(6.0);  // the record's chest, then the result screen's count and its self-taken payout
  EXPECT_EQ(prefs.GetInt(c.key, 0), c.after);
}

INSTANTIATE_TEST_SUITE_P(Bounds, HostileStoreTest,
                         ::testing::Values(StoreCase{"curr_level", INT_MAX, INT_MAX},
                                           StoreCase{"num_coins", INT_MAX, INT_MAX},
                                           StoreCase{"total_coins", INT_MAX, INT_MAX},
                                           StoreCase{"diamonds", INT_MAX, INT_MAX},
                                           StoreCase{"total_diamonds", INT_MAX, INT_MAX},
                                           StoreCase{"firstJumpDistanceLevel", INT_MIN, INT_MIN},
                                           StoreCase{"forwardVelocityLevel", INT_MAX, INT_MAX}),
                         [](const ::testing::TestParamInfo<StoreCase>& p) {
                           return std::string(p.param.key) + (p.param.stored < 0 ? "_Min" : "_Max");
                         });

/// Rows written straight into the save, as an editor or a damaged file leaves them.
struct HostileRow {
  const char* key;
  const char* kind;
  const char* value;  ///< an SQL literal
};

void RunOneRecordRun(Application& app) {
  Platform::Prefs().SetInt("isTutorialPassed", 2);
  app.SetAutoPlay(true);
  app.Pointer(PointerEvent::Type::Down);
  app.RunFrames(1);
  app.Pointer(PointerEvent::Type::Up);
  for (int i = 0; i < 60 * 130 && !Data::s_isGameOver; ++i) app.RunFrame();
}

TEST(HostileStore, ValuesPlayCannotProduceReadAsTheirDefaultsLoggedOnceAndAreRemoved) {
  const HostileRow rows[] = {
      {"pending_result_distance", "int", "2147483647"},
      {"pending_result_record", "int", "7"},
      {"maxFly", "float", "1e308"},
      {"num_coins", "string", "'1000000'"},
      {"curr_level", "int", "-5"},
      {"cashLevel", "float", "3.5"},
      {"char_shop", "string", "'11x'"},
      {"x2_skipped", "int", "-3"},
      {"sfx_mute", "int", "9"},
  };
  test::GameApp game;
  game.Launch().Quit();
  game.app.reset();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((game.dir() / SqlitePrefStore::kFileName).c_str(), &db), SQLITE_OK);
    for (const HostileRow& row : rows) {
      const std::string sql = std::string("INSERT OR REPLACE INTO prefs VALUES('") + row.key +
                              "', '" + row.kind + "', " + row.value + ")";
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);
  }
  test::LogCapture log;
  Application& app = game.Launch();
  app.RunFor(2.0);
  const std::vector<std::string> lines = log.Lines("warning");
  PrefStore& prefs = Platform::Prefs();
  for (const HostileRow& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) {
                              return l.find(std::string("\"") + row.key + "\"") !=
                                         std::string::npos ||
                                     l.find("'" + std::string(row.key) + "'") != std::string::npos;
                            }),
              1)
        << "one log line";
    EXPECT_FALSE(prefs.HasKey(row.key)) << "the row is removed";
  }
  EXPECT_FALSE(UIProc::Instance()->m_wndGameOver->IsVisible()) << "no result is paid";
  EXPECT_EQ(Stats::Instance().coins(), 0);
  EXPECT_EQ(Stats::Instance().level(), 1);
  RunOneRecordRun(app);
  ASSERT_TRUE(Data::s_isGameOver);
  EXPECT_GT(Stats::Instance().MaxFlyDistance(), 0.0f) << "a run is a record again";
  app.Quit();
  game.app.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((game.dir() / SqlitePrefStore::kFileName).c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key = 'num_coins' AND kind <> 'int'", -1,
                     &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 0) << "gone from the file";
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

}  // namespace
}  // namespace zv
