// Whether a window's swaps wait for vertical sync, told from when they come back: a frame drawn
// faster than the display refreshes must still be a period apart from the last one.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/VsyncProbe.h"

namespace zv {
namespace {

struct SwapCase {
  std::string name;
  double refresh;  ///< the display's rate in hertz; 0 when it does not say
  double apart;    ///< seconds between swaps
  bool waits;
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class SwapTimes : public testing::TestWithParam<SwapCase> {};

TEST_P(SwapTimes, TellWhetherTheSwapsWait) {
  const SwapCase& c = GetParam();
  VsyncProbe probe(c.refresh > 0.0 ? 1.0 / c.refresh : 0.0);
  double at = 100.0;
  for (int i = 0; i <= VsyncProbe::kSwaps; ++i, at += c.apart) probe.Swapped(at);
  EXPECT_TRUE(probe.done());
  EXPECT_EQ(probe.waits(), c.waits);
  // The verdict stands whatever comes after.
  for (int i = 0; i < 10; ++i, at += 1.0 / 30.0) probe.Swapped(at);
  EXPECT_EQ(probe.waits(), c.waits);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, SwapTimes,
    testing::Values(SwapCase{"SyncedAt60Hz", 60.0, 1.0 / 60.0, true},
                    SwapCase{"SyncedAt120Hz", 120.0, 1.0 / 120.0, true},
                    // Frames slower than the display: every other refresh, still waiting.
                    SwapCase{"SyncedSlowFrames", 60.0, 2.0 / 60.0, true},
                    // Swaps back after each frame's own 10 ms of drawing, on a 60 Hz display.
                    SwapCase{"TenMillisecondFramesAt60Hz", 60.0, 0.010, false},
                    SwapCase{"BackToBack", 60.0, 0.001, false},
                    SwapCase{"UnknownRateTakenAs60Hz", 0.0, 0.010, false}),
    [](const testing::TestParamInfo<SwapCase>& param) { return param.param.name; });

TEST(VsyncProbe, AFewQuickSwapsAmongSyncedOnesDoNotTurnItOff) {
  VsyncProbe probe(1.0 / 60.0);
  double at = 0.0;
  for (int i = 0; i <= VsyncProbe::kSwaps; ++i) {
    // One swap in five comes back early (a frame dropped and caught up).
    at += i % 5 == 0 ? 0.002 : 1.0 / 60.0;
    probe.Swapped(at);
  }
  EXPECT_TRUE(probe.waits());
}

}  // namespace
}  // namespace zv
