// When a run's photo is taken: the launch, then the climb's new heights at most every interval
// once it is well above the launch; never after touchdown; finished once when the run is over.
#include <vector>

#include <gtest/gtest.h>

#include "run/RunPhoto.h"

namespace zv {
namespace {

using Step = RunPhoto::Step;

struct Frame {
  double now;
  float height;
  float distance;
  bool grounded;
  bool over;
};

std::vector<Step> Play(RunPhoto& photo, const std::vector<Frame>& frames) {
  std::vector<Step> steps;
  for (const Frame& f : frames)
    steps.push_back(photo.Observe(f.now, f.height, f.distance, f.grounded, f.over));
  return steps;
}

TEST(RunPhoto, AShortFlightKeepsItsLaunch) {
  RunPhoto photo;
  const float rise = RunPhoto::kMinRise * 0.5f;
  EXPECT_EQ(Play(photo, {{0.0, 5.0f, -10.0f, false, false},
                         {1.0, 5.0f, 0.5f, false, false},
                         {2.0, 5.0f + rise, 10.0f, false, false},
                         {3.0, 1.0f, 20.0f, true, false},
                         {4.0, 1.0f, 22.0f, true, true},
                         {5.0, 1.0f, 22.0f, true, true}}),
            (std::vector<Step>{Step::None, Step::Take, Step::None, Step::None, Step::Finish,
                               Step::None}));
}

TEST(RunPhoto, TheClimbIsTakenAtMostEveryIntervalAndNotAfterTouchdown) {
  RunPhoto photo;
  const double dt = RunPhoto::kInterval / 4.0 + 1e-9;
  const float high = 5.0f + RunPhoto::kMinRise + 1.0f;
  std::vector<Frame> frames{{0.0, 5.0f, 0.0f, false, false}};
  for (int i = 1; i <= 8; ++i)
    frames.push_back({dt * i, high + static_cast<float>(i), 1.0f, false, false});
  // Falling again, then down on the ground above the best height (a hill): nothing.
  frames.push_back({dt * 9, high, 2.0f, false, false});
  frames.push_back({dt * 16, high + 50.0f, 3.0f, true, false});
  const std::vector<Step> steps = Play(photo, frames);
  std::vector<Step> expected(steps.size(), Step::None);
  expected[0] = expected[4] = expected[8] = Step::Take;
  EXPECT_EQ(steps, expected);
}

TEST(RunPhoto, ANewRunForgetsTheLastPhoto) {
  RunPhoto photo;
  photo.Keep(std::vector<std::uint8_t>(16, 255), 84, 3);
  ASSERT_TRUE(photo.ready());
  const auto kept = photo.revision();
  // The result screen stays while the run is over.
  EXPECT_EQ(photo.Observe(1.0, 2.0f, 84.0f, true, true), Step::None);
  EXPECT_TRUE(photo.ready());
  photo.Observe(2.0, 0.0f, 12.0f, false, false);
  photo.Observe(3.0, 0.0f, -1.0f, false, false);
  EXPECT_FALSE(photo.ready());
  EXPECT_EQ(photo.texture(), 0u);
  EXPECT_GT(photo.revision(), kept);
  // A run that is over without a frame taken has nothing to finish.
  EXPECT_EQ(photo.Observe(4.0, 0.0f, 3.0f, true, true), Step::None);
}

}  // namespace
}  // namespace zv
