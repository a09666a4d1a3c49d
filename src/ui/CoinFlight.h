#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Object;
class RectTransform;
class Text;

/// The coins of a payout flying to the balance: they burst out where the payout was taken,
/// then one after another fly to the coin counter, which counts up with a tick as each arrives
/// and ends on the balance. The coins are already paid when the flight starts: the flight is
/// presentation only, and the counter never reads more than the balance.
class CoinFlight : public Component {
 public:
  /// The fewest and the most coins that fly.
  static constexpr int kMinCoins = 5;
  static constexpr int kMaxCoins = 14;
  /// Seconds of the burst, between two coins setting off, and of one coin's flight.
  static constexpr float kBurstSeconds = 0.22f;
  static constexpr float kStagger = 0.06f;
  static constexpr float kFlySeconds = 0.42f;
  /// A coin's diameter, in canvas units.
  static constexpr float kCoinSize = 72.0f;

  /// Flies `paid` coins (already part of the stored balance) from canvas point `from` to the
  /// counter `counter`, aiming at `target` (the counter's icon); in a new object under `layer`
  /// (the interface's root). Null, and the counter shows the balance at once, when there is
  /// nothing to fly or no counter on screen.
  static CoinFlight* Launch(Object& layer, glm::vec2 from, Text* counter,
                            const RectTransform* target, int paid);

  /// The number of coins of a payout of `paid`.
  static int CoinsFor(int paid);
  /// The seconds from the launch until the last coin has arrived, for `coins` coins.
  static float TotalSeconds(int coins);

  void Update() override;

  int coins() const { return static_cast<int>(m_coins.size()); }
  int arrived() const { return m_arrived; }
  /// Coins still owed to the counter.
  int inFlight() const { return m_paid - m_counted; }

 private:
  struct Coin {
    Ref<Object> object;
    glm::vec2 burst{0.0f};
    float setOff = 0.0f;
    int share = 0;
    bool arrived = false;
  };

  void Build(glm::vec2 from, int paid);
  void ShowCounter();
  void Bump();

  Ref<Text> m_counter;
  Ref<Object> m_counterRoot;
  glm::vec3 m_counterScale{1.0f};
  glm::vec2 m_from{0.0f};
  glm::vec2 m_to{0.0f};
  std::vector<Coin> m_coins;
  int m_paid = 0;
  int m_counted = 0;
  int m_arrived = 0;
  float m_age = 0.0f;
  float m_bump = 0.0f;
};

}  // namespace zv
