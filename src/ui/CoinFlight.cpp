#include "ui/CoinFlight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/HashNoise.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "services/MusicPlayer.h"
#include "services/SoundsMan.h"

namespace zv {

namespace {
constexpr glm::vec4 kRim{0.93f, 0.62f, 0.08f, 1.0f};
constexpr glm::vec4 kFace{1.0f, 0.85f, 0.22f, 1.0f};
constexpr glm::vec4 kShine{1.0f, 0.95f, 0.62f, 1.0f};
/// How far the burst throws the coins, in canvas units.
constexpr float kBurstNear = 70.0f;
constexpr float kBurstFar = 170.0f;
/// A coin shrinks to this share of its size as it reaches the counter.
constexpr float kArrivalScale = 0.7f;
/// The counter swells by this much for each coin and settles in this many seconds.
constexpr float kBumpScale = 0.15f;
constexpr float kBumpSeconds = 0.12f;
/// Each tick is a little higher than the one before.
constexpr float kTickPitchStep = 0.04f;
constexpr const char* kTick = "jewel_fly";
/// The music stays down this long after the last tick has rung.
constexpr double kDuckTail = 0.3;
constexpr std::uint32_t kSalt = 0xC011u;

// A corner radius of half the side turns the square image into a circle. With raycasts off, the
// coins do not catch taps meant for the interface beneath them.
Object& Disc(Object& parent, const char* name, glm::vec2 at, float size, glm::vec4 colour) {
  Object& o = parent.scene().CreateObject(name, &parent);
  o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, at, {size, size});
  Image& image = o.AddComponent<Image>();
  image.color = colour;
  image.cornerRadius = 0.5f * size;
  image.raycastTarget = false;
  return o;
}

// Halfway, at u = 0.5, EaseOut has already covered 0.75 of the way and EaseIn only 0.25.
float EaseOut(float u) { return 1.0f - (1.0f - u) * (1.0f - u); }
float EaseIn(float u) { return u * u; }
}  // namespace

int CoinFlight::CoinsFor(int paid) {
  if (paid <= 0) return 0;
  // The square root keeps large payouts from flooding the screen: 100 gives 10 coins, 10 gives 3,
  // raised to 5, and 1000 gives 32, cut to 14.
  const int byAmount = static_cast<int>(std::lround(std::sqrt(static_cast<double>(paid))));
  return std::clamp(byAmount, kMinCoins, kMaxCoins);
}

float CoinFlight::TotalSeconds(int coins) {
  if (coins <= 0) return 0.0f;
  // Only the gaps between coins are staggered, hence coins - 1: ten coins take 0.22 + 9 * 0.06 +
  // 0.42 = 1.18 s.
  return kBurstSeconds + kStagger * static_cast<float>(coins - 1) + kFlySeconds;
}

CoinFlight* CoinFlight::Launch(Object& layer, glm::vec2 from, Text* counter,
                               const RectTransform* target, int paid) {
  const bool onScreen = counter && counter->object().activeInHierarchy();
  if (paid <= 0 || !onScreen) {
    if (counter) counter->text = std::to_string(Stats::Instance().coins());
    return nullptr;
  }
  Object& o = layer.scene().CreateObject("CoinFlight", &layer);
  o.AddComponent<RectTransform>().Stretch();
  auto& flight = o.AddComponent<CoinFlight>();
  flight.m_counter = Ref<Text>(counter);
  flight.m_counterRoot = Ref<Object>(counter->object().parent());
  if (Object* root = flight.m_counterRoot.get())
    flight.m_counterScale = root->transform().localScale();
  const auto* rect = counter->object().GetComponent<RectTransform>();
  flight.m_to = target ? target->canvasPosition() : (rect ? rect->canvasPosition() : from);
  flight.Build(from, paid);
  flight.ShowCounter();
  // The ticks of the arriving coins are heard over the music.
  if (MusicPlayer* music = MusicPlayer::Instance) {
    music->Duck(TotalSeconds(flight.coins()) + kDuckTail);
  }
  return &flight;
}

void CoinFlight::Build(glm::vec2 from, int paid) {
  m_from = from;
  m_paid = paid;
  // Launch has already turned away payouts of 0 or less, so n is at least kMinCoins and the
  // division below never meets a zero.
  const int n = CoinsFor(paid);
  // Small payouts give empty shares: for 3 there are 5 coins, of which four carry 0 and the last
  // brings all 3.
  const int share = paid / n;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::uint32_t>(i);
    // Evenly round, jittered.
    const float angle =
        static_cast<float>(i) * HashNoise::kGoldenAngle + HashNoise::Range(-0.4f, 0.4f, k, kSalt);
    const float reach = HashNoise::Range(kBurstNear, kBurstFar, k, kSalt + 1);
    Coin coin;
    coin.burst = from + reach * glm::vec2(std::cos(angle), std::sin(angle));
    coin.setOff = kBurstSeconds + kStagger * static_cast<float>(i);
    // The last coin brings what the even shares leave over.
    coin.share = i + 1 < n ? share : paid - share * (n - 1);
    Object& rim = Disc(object(), "Coin", from, kCoinSize, kRim);
    Disc(rim, "Face", {0.0f, 0.0f}, kCoinSize * 0.8f, kFace);
    Disc(rim, "Shine", {-kCoinSize * 0.16f, kCoinSize * 0.16f}, kCoinSize * 0.22f, kShine);
    rim.transform().SetLocalScale(glm::vec3(0.0f));
    coin.object = Ref<Object>(&rim);
    m_coins.push_back(std::move(coin));
  }
}

// With a balance of 150 and a payout of 50 there are 7 coins: the counter reads 100 at launch, 107
// after the first coin and 150 after the last, which carries 8.
void CoinFlight::ShowCounter() {
  Text* counter = m_counter.get();
  if (!counter) return;
  // The stored balance already holds the payout: the counter shows it less what is still flying.
  const std::int64_t shown = std::int64_t{Stats::Instance().coins()} - inFlight();
  // The balance is read afresh each time, so it may have dropped below what is still flying; the
  // floor keeps a negative number off the screen.
  counter->text = std::to_string(std::max<std::int64_t>(shown, 0));
}

void CoinFlight::Bump() {
  m_bump = kBumpSeconds;
  // Update raises m_arrived only after this call, so the first coin ticks at pitch 1.0 and the
  // second at 1.04.
  SoundsMan::PlayPitch(kTick, 1.0f + kTickPitchStep * static_cast<float>(m_arrived));
}

void CoinFlight::Update() {
  const float dt = time().deltaTime();
  m_age += dt;
  for (Coin& coin : m_coins) {
    Object* o = coin.object.get();
    if (!o || coin.arrived) continue;
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect) continue;
    if (m_age < kBurstSeconds) {
      const float u = EaseOut(std::clamp(m_age / kBurstSeconds, 0.0f, 1.0f));
      rect->SetCanvasPosition(m_from + (coin.burst - m_from) * u);
      o->transform().SetLocalScale(glm::vec3(u));
      continue;
    }
    if (m_age < coin.setOff) {
      rect->SetCanvasPosition(coin.burst);
      o->transform().SetLocalScale(glm::vec3(1.0f));
      continue;
    }
    // The clamp lands a coin exactly on m_to even when a long frame overshoots, and several coins
    // may land in one update.
    const float u = std::clamp((m_age - coin.setOff) / kFlySeconds, 0.0f, 1.0f);
    // A gentle curve: it leaves sideways and homes in on the counter.
    const glm::vec2 bend = coin.burst + 0.5f * (coin.burst - m_from);
    // The path is a quadratic Bézier curve from burst to m_to, with bend half a burst length
    // further out. Easing the curve's parameter makes the coin start slowly and speed up toward
    // the counter, while its size shrinks with the plain u.
    const float e = EaseIn(u);
    const glm::vec2 p =
        (1.0f - e) * (1.0f - e) * coin.burst + 2.0f * (1.0f - e) * e * bend + e * e * m_to;
    rect->SetCanvasPosition(p);
    o->transform().SetLocalScale(glm::vec3(1.0f + (kArrivalScale - 1.0f) * u));
    if (u >= 1.0f) {
      coin.arrived = true;
      o->SetActive(false);
      m_counted += coin.share;
      Bump();
      ++m_arrived;
    }
  }
  // Follows the loop so that coins landing in this frame are already in the number.
  ShowCounter();
  if (Object* root = m_counterRoot.get()) {
    m_bump = std::max(0.0f, m_bump - dt);
    // The swell fades linearly: with 0.06 s left of a bump the counter stands at 1.075 times its
    // scale.
    root->transform().SetLocalScale(m_counterScale * (1.0f + kBumpScale * (m_bump / kBumpSeconds)));
  }
  if (m_arrived == coins()) {
    // The last coin's bump has only just begun, and no later update will settle it once this
    // object is destroyed, so the scale is restored here.
    if (Object* root = m_counterRoot.get()) root->transform().SetLocalScale(m_counterScale);
    scene().Destroy(object());
  }
}

}  // namespace zv
