/*
 * Runs particle emitters inside a scene and main loop and checks the particles they hold after a
 * known number of frames. Engine steps the loop by hand, so time passes in fixed amounts chosen by
 * each test. The emitter's fields are filled in through a callback that runs before the component
 * starts to play, and the burst is released at that moment rather than in the first frame. Tests
 * that compare random scatter therefore seed the generator before they create the emitter.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleEmitter.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The loop is built from the scene and the input, so both must stay declared above it: members are
// initialised in the order of declaration.
struct Engine {
  Scene scene;
  Input input;
  MainLoop loop{scene, input};
  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) loop.RunFrame(dt);
  }
};

/// Set up before it is attached: attaching to an active object plays it.
ParticleEmitter& AddEmitter(Object& o, int burst, float rate, float lifetime, std::size_t cap = 256,
                            bool playOnEnable = true) {
  return o.AddComponentWith<ParticleEmitter>([&](ParticleEmitter& e) {
    e.maxParticles = cap;
    e.playOnEnable = playOnEnable;
    e.burstCount = burst;
    e.ratePerSecond = rate;
    e.lifetime = lifetime;
    e.startSpeed = 2.0f;
    e.spreadDegrees = 45.0f;
    e.startRadius = 0.5f;
  });
}

TEST(ParticleEmitter, EmitsBurstAndRateWithinTheCap) {
  const struct {
    int burst;
    float rate;
    std::size_t cap;
    // Turned into a frame count by multiplying by 100 and rounding to the nearest whole number:
    // 0.5 s gives 50 frames.
    double seconds;
    std::size_t expected;
  } cases[] = {
      {12, 0.0f, 256, 0.5, 12},  // a burst alone
      {0, 10.0f, 256, 1.0, 10},  // the rate alone, fractions carried between frames
      {5, 20.0f, 256, 0.5, 15},  // both
      {300, 0.0f, 40, 0.1, 40},  // never more than the cap
  };
  for (const auto& c : cases) {
    Engine e;
    Object& o = e.scene.CreateObject("fx");
    // The lifetime of 10 s is far beyond the longest case of 1 s, so no particle dies and the size
    // equals what was emitted. In the third case that is 5 from the burst plus 20 * 0.5 = 10 from
    // the rate, 15 in all.
    ParticleEmitter& emitter = AddEmitter(o, c.burst, c.rate, 10.0f, c.cap);
    // Whole frames of 1/100 s, so the rate's count is exact.
    e.Frames(static_cast<int>(c.seconds * 100.0 + 0.5), 0.01);
    EXPECT_EQ(emitter.particles().size(), c.expected) << "burst " << c.burst << " rate " << c.rate;
  }
}

TEST(ParticleEmitter, ParticlesDieAtTheEndOfTheirLifetimeOnScaledTime) {
  Engine e;
  Object& o = e.scene.CreateObject("fx");
  ParticleEmitter& emitter = AddEmitter(o, 8, 0.0f, 0.5f);
  e.Frames(20, 0.02);  // 0.4 s
  EXPECT_EQ(emitter.particles().size(), 8u);
  for (const auto& p : emitter.particles()) {
    EXPECT_GT(emitter.ColorOf(p).a, 0.0f);
    EXPECT_LT(emitter.ColorOf(p).a, 1.0f);  // fading towards the end colour
  }
  // Frozen time ages nothing.
  e.scene.time().timeScale = 0.0;
  // These frames add up to 0.6 s, more than a whole lifetime, so ageing on unscaled time would
  // empty the emitter here.
  e.Frames(30, 0.02);
  EXPECT_EQ(emitter.particles().size(), 8u);
  e.scene.time().timeScale = 1.0;
  // The 0.4 s from before the freeze and these 0.12 s make 0.52 s, just over the lifetime of 0.5
  // s.
  e.Frames(6, 0.02);  // past 0.5 s
  EXPECT_TRUE(emitter.particles().empty());
}

TEST(ParticleEmitter, SameSeedGivesTheSamePositions) {
  const auto run = [](std::uint64_t seed) {
    // Must come before AddEmitter, whose burst already draws random numbers.
    Random::Seed(seed);
    Engine e;
    Object& o = e.scene.CreateObject("fx");
    o.transform().SetPosition({1.0f, 2.0f, 3.0f});
    ParticleEmitter& emitter = AddEmitter(o, 10, 30.0f, 2.0f);
    emitter.gravityFactor = 1.0f;
    e.Frames(30);
    std::vector<glm::vec3> out;
    for (const auto& p : emitter.particles()) out.push_back(emitter.WorldPosition(p));
    return out;
  };
  const std::vector<glm::vec3> a = run(7);
  const std::vector<glm::vec3> b = run(7);
  const std::vector<glm::vec3> c = run(8);
  ASSERT_EQ(a.size(), b.size());
  // Two empty runs would compare equal and prove nothing.
  ASSERT_FALSE(a.empty());
  // Exact float equality is meant: the same seed and the same steps must repeat every bit.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(ParticleEmitter, ANoiseSaltRepeatsItsOwnScatterAndLeavesTheEnginesSequenceAlone) {
  // Runs one salted emitter from a fixed engine seed and returns its positions; the engine's next
  // four random numbers are appended to next.
  const auto run = [](std::uint32_t salt, std::vector<float>& next) {
    Random::Seed(11);
    Engine e;
    Object& o = e.scene.CreateObject("fx");
    ParticleEmitter& emitter = o.AddComponentWith<ParticleEmitter>([&](ParticleEmitter& p) {
      p.burstCount = 10;
      p.ratePerSecond = 30.0f;
      p.lifetime = 2.0f;
      // The spreads are set along with the cone and the radius, so that lifetime, speed, direction
      // and start position all have a reason to ask for random numbers.
      p.lifetimeSpread = 0.5f;
      p.startSpeed = 2.0f;
      p.speedSpread = 0.5f;
      p.spreadDegrees = 45.0f;
      p.startRadius = 0.5f;
      p.noiseSalt = salt;
    });
    e.Frames(30);
    // Drawn after the emitter has finished: one number taken by it would shift all four of these.
    for (int i = 0; i < 4; ++i) next.push_back(Random::Value());
    std::vector<glm::vec3> out;
    for (const auto& p : emitter.particles()) out.push_back(emitter.WorldPosition(p));
    return out;
  };
  // The reference: the first four numbers after the same seed with no emitter at all.
  std::vector<float> untouched;
  Random::Seed(11);
  for (int i = 0; i < 4; ++i) untouched.push_back(Random::Value());
  std::vector<float> afterA;
  std::vector<float> afterB;
  std::vector<float> afterC;
  const std::vector<glm::vec3> a = run(0x5A0Eu, afterA);
  const std::vector<glm::vec3> b = run(0x5A0Eu, afterB);
  const std::vector<glm::vec3> c = run(0x1234u, afterC);
  // More than the burst of 10, so particles born from the rate are compared as well.
  ASSERT_GT(a.size(), 10u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a.front(), a.back()) << "scattered all the same";
  // Not one number was drawn from the engine's generator.
  EXPECT_EQ(afterA, untouched);
  EXPECT_EQ(afterB, untouched);
  EXPECT_EQ(afterC, untouched);
}

TEST(ParticleEmitter, AFastEmitterLeavesAnUnbrokenStreamAlongItsWay) {
  Engine e;
  Object& o = e.scene.CreateObject("fx");
  ParticleEmitter& emitter = o.AddComponentWith<ParticleEmitter>([](ParticleEmitter& p) {
    p.ratePerSecond = 240.0f;  // four a frame
    p.lifetime = 1.0f;
    // Without a speed of its own a particle keeps the z at which it was born, so the positions
    // read below show where along the path each one was emitted.
    p.startSpeed = 0.0f;
  });
  // A metre a frame along +z.
  for (int i = 1; i <= 10; ++i) {
    o.transform().SetPosition({0.0f, 0.0f, static_cast<float>(i)});
    e.Frames(1);
  }
  std::vector<float> zs;
  for (const auto& p : emitter.particles()) zs.push_back(emitter.WorldPosition(p).z);
  // The gaps are measured between neighbours along the path, so the order in which the emitter
  // stores its particles must not matter.
  std::sort(zs.begin(), zs.end());
  ASSERT_GE(zs.size(), 30u);
  // Four particles share each metre, which puts them 0.25 m apart. If a frame's particles were all
  // born at the emitter's current place, the gaps would be a whole metre.
  for (std::size_t i = 1; i < zs.size(); ++i)
    EXPECT_LT(zs[i] - zs[i - 1], 0.3f) << "a gap behind z " << zs[i - 1];
  EXPECT_LE(zs.back(), 10.0f + 1e-4f);
}

TEST(ParticleEmitter, FlightStaysInsideTheCone) {
  Engine e;
  Object& o = e.scene.CreateObject("fx");
  ParticleEmitter& emitter = o.AddComponentWith<ParticleEmitter>([](ParticleEmitter& p) {
    p.burstCount = 200;
    p.startSpeed = 3.0f;
    p.direction = {0.0f, 0.0f, 1.0f};
    p.spreadDegrees = 20.0f;
  });
  o.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // local z turns to world x
  // The burst released on attaching flew along the old orientation. It is cleared and played again
  // so that every particle checked starts after the turn.
  emitter.Clear();
  emitter.Play();
  const glm::vec3 axis = o.transform().forward();
  for (const auto& p : emitter.particles()) {
    const glm::vec3 v = emitter.WorldVelocity(p);
    EXPECT_NEAR(glm::length(v), 3.0f, 1e-3f);
    // The dot product of two unit vectors is the cosine of the angle between them, and a smaller
    // angle has a larger cosine. At least cos(20°), about 0.94, thus means at most 20 degrees off
    // the axis.
    EXPECT_GE(glm::dot(v / glm::length(v), axis), std::cos(glm::radians(20.0f)) - 1e-4f);
  }
}

TEST(ParticleEmitter, NothingWhileDisabledOrInactive) {
  Engine e;
  Object& o = e.scene.CreateObject("fx");
  ParticleEmitter& emitter = AddEmitter(o, 10, 50.0f, 5.0f);
  e.Frames(5);
  ASSERT_FALSE(emitter.particles().empty());
  emitter.SetEnabled(false);
  // Checked before another frame runs: disabling drops the living particles at once.
  EXPECT_TRUE(emitter.particles().empty());
  e.Frames(10);
  EXPECT_TRUE(emitter.particles().empty());
  emitter.SetEnabled(true);
  o.SetActive(false);
  e.Frames(10);
  EXPECT_TRUE(emitter.particles().empty());
  // Shown again, it plays again: the burst at once.
  o.SetActive(true);
  // No frame has run since, so the rate has added nothing to the burst.
  EXPECT_EQ(emitter.particles().size(), 10u);

  Object& idle = e.scene.CreateObject("idle");
  ParticleEmitter& waiting = AddEmitter(idle, 10, 50.0f, 5.0f, 256, false);
  e.Frames(10);
  EXPECT_TRUE(waiting.particles().empty());
  waiting.Play();
  waiting.Stop();
  // Play releases the burst before it returns, and Stop leaves those particles alive.
  EXPECT_EQ(waiting.particles().size(), 10u);
  e.Frames(10);
  // Ten frames at 50 a second would have added about 8 particles, and a lifetime of 5 s keeps the
  // burst alive meanwhile.
  EXPECT_EQ(waiting.particles().size(), 10u);  // stopped: no rate emission
}

}  // namespace
}  // namespace zv
