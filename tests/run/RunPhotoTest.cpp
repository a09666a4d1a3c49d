// When a run's photo is taken: the launch, then the climb's new heights at most every interval
// once it is well above the launch; never after touchdown; finished once when the run is over.
#include <iterator>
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

TEST(RunPhoto, EachHigherTopOfTheFlightIsTakenButNotAfterTouchdown) {
  RunPhoto photo;
  const float launch = 5.0f;
  const float high = launch + RunPhoto::kMinRise + 1.0f;
  // Heights 0.1 s apart: a climb, a frame drawn without a physics step (the same height), a
  // top, a dip, a higher top, a lower top, a top less than kMinGain higher, then the ground above
  // them all (a hill).
  const float heights[] = {launch,      high,        high + 2.0f, high + 2.0f,
                           high + 1.0f, high + 3.0f, high + 5.0f, high + 4.0f,
                           high + 4.5f, high + 4.2f, high + 5.5f, high + 5.2f};
  std::vector<Frame> frames;
  for (std::size_t i = 0; i < std::size(heights); ++i)
    frames.push_back({0.1 * static_cast<double>(i), heights[i], 1.0f, false, false});
  frames.push_back({5.0, high + 50.0f, 3.0f, true, false});
  frames.push_back({5.1, high + 40.0f, 3.0f, true, false});
  const std::vector<Step> steps = Play(photo, frames);
  std::vector<Step> expected(steps.size(), Step::None);
  // The launch, the first top (seen a frame late), the higher top.
  expected[0] = expected[4] = expected[7] = Step::Take;
  EXPECT_EQ(steps, expected);
}

TEST(RunPhoto, TopsCloserThanTheIntervalAreTakenOnce) {
  RunPhoto photo;
  const float high = 5.0f + RunPhoto::kMinRise + 1.0f;
  const double dt = RunPhoto::kInterval / 4.0;
  const std::vector<Step> steps = Play(photo, {{0.0, 5.0f, 0.0f, false, false},
                                               {0.5, high, 1.0f, false, false},
                                               {0.5 + dt, high - 0.1f, 1.0f, false, false},
                                               {0.5 + 2 * dt, high + 1.5f, 1.0f, false, false},
                                               {0.5 + 3 * dt, high + 1.2f, 1.0f, false, false}});
  EXPECT_EQ(steps, (std::vector<Step>{Step::Take, Step::None, Step::Take, Step::None, Step::None}));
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
