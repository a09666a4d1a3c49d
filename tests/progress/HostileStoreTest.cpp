// Stored values at the ends of their range, as a damaged or edited save may hold them: a whole
// run with its payout and record leaves them at their bounds instead of wrapping round.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "app/UiAutomation.h"
#include "platform/core/Input.h"
#include "platform/core/Platform.h"
#include "platform/store/PrefStore.h"
#include "run/Data.h"
#include "support/GameApp.h"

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

}  // namespace
}  // namespace zv
