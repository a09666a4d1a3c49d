#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "ui/Achievement.h"
#include "ui/Window.h"

namespace zv {

class BtnAchievements;
class Object;
class RectTransform;
class ScrollRect;
class Text;

/// The achievements list: a scrolling column of the ladders, collectable prizes first and
/// completed ladders last, the coin and diamond balances, and the burst of coins or diamonds
/// that flies from a collected prize to its balance. It also answers the other screens: is a
/// prize waiting, has a run just reached a step, are achievements on for this player.
class WndAchievements : public Window {
 public:
  /// Pieces that fly per collection.
  static constexpr int kFlyPieces = 6;
  /// The window's scale and position on a notched tall phone.
  static constexpr float kNotchedScale = 0.95f;
  static constexpr float kNotchedY = -15.0f;
  /// The highest amount a counter shows.
  static constexpr double kMaxShownAmount = 1.0e11;

  Ref<RectTransform> m_scrollContentBound;
  Ref<ScrollRect> m_scrollRect;
  /// Content height below the last button.
  float m_sizeOffset = 0.0f;
  /// Vertical distance between buttons.
  float m_buttonDist = 250.0f;
  /// The first button's local position, taken at Init.
  glm::vec3 m_firstButtonPos{0.0f};
  /// The buttons in their scene order.
  std::vector<Ref<BtnAchievements>> m_btnAchievements;
  Ref<Object> m_coinRoot;
  Ref<Object> m_diamondRoot;
  Ref<Text> m_txtCoins;
  Ref<Text> m_txtDiamonds;
  /// Recipes of a flying coin and a flying diamond.
  std::optional<Template> m_coin;
  std::optional<Template> m_diamond;
  /// Flying pieces still alive; the window owns them until CleanCoins.
  std::vector<Ref<Object>> m_spawnedCoins;
  int m_currentCoinsAmount = 0;
  int m_currentDiamondAmount = 0;
  bool m_isInit = false;

  /// Prepares the buttons once at boot; later calls do nothing.
  void Init();
  void onShowWnd() override;
  void onHideWnd() override;

  /// Redraws every button.
  void UpdateButtonData();
  /// The counters show the balances.
  void UpdateData();
  /// Sorts the buttons (collectable, then in progress, then completed) and sizes the content.
  void UpdateButtonsPos();
  /// The button's local position becomes (its own x, `height`, 0).
  static void SetButtonPos(BtnAchievements& btn, float height);
  /// Six pieces burst from `startPos` (a point of WorldPointOf's space) and fly to the counter of
  /// `prizeType`, which counts up from `current` by `prize` as they arrive.
  void FlyFx(AchievementPrize prizeType, const glm::vec3& startPos, int current, int prize);
  /// One piece arrived: its counter shows `addPrize` more and bounces.
  void FlyComplete(int addPrize, AchievementPrize prizeType);
  /// Destroys every flying piece still alive.
  void CleanCoins();
  /// Where `element` shows, as a world position of this window's children.
  glm::vec3 WorldPointOf(const Object& element) const;
  /// The close button.
  void onClickClose();

  /// Some button's prize can be collected now; false without a registered window.
  static bool IsHaveUnlocked();
  /// Some button reached a step not announced before; each button's announced step moves on.
  /// False while achievements are switched off for this player.
  static bool IsHaveNewAchievement();
  /// Decides the switch on its first call (on before the third run, off after) and answers it.
  static bool IsAchivEnable();

 private:
  static WndAchievements* Registered();
  void ShowAmount(Text* text, int amount);
};

}  // namespace zv
