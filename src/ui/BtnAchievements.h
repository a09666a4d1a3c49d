#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/Achievement.h"

namespace zv {

class Button;
class Image;
class Object;
class Text;
class WndAchievements;

/// One achievement ladder and its row in the achievements window: it works out the current
/// step from the stored count of collected steps, shows the goal, the progress and the prize,
/// pays the prize when collected, and remembers (in memory only) the first step not yet
/// announced, so that a step reached by a run is announced once.
class BtnAchievements : public Component {
 public:
  /// What GetPrizeData reports about the current (or the first unannounced) step.
  struct PrizeData {
    int goal = 0;
    /// Where the step's progress bar starts: the previous step's goal, or the starting value.
    int goalPrev = 0;
    /// The kind's progress value now.
    int goalCurrent = 0;
    int prize = 0;
    /// The kind's description, with the split symbol where the goal goes.
    std::string text;
    /// The step's index, clamped to the ladder.
    int level = 0;
  };

  // Content.
  Achievement m_achievement = Achievement::distance;
  AchievementPrize m_prize = AchievementPrize::coin;
  /// The ladder, goals rising.
  std::vector<AchievmentData> m_achievmentLevels;
  std::string m_imgIconForButton;
  float m_iconScale = 1.0f;
  glm::vec4 m_iconColor{1.0f, 1.0f, 1.0f, 1.0f};
  Ref<Image> m_icon;
  Ref<Object> m_coinIcon;
  Ref<Object> m_diamondIcon;
  Ref<Text> m_txtGoal;
  Ref<Text> m_txtPrize;
  /// Optional: the progress as "current / goal" over the bar.
  Ref<Text> m_txtProgress;
  Ref<Image> m_imgFill;
  /// The collect button; it pulses while its prize waits.
  Ref<Button> m_button;
  /// Optional: the button's caption, hidden once every step is collected.
  Ref<Object> m_caption;
  glm::vec4 m_colorFill{0.98f, 0.72f, 0.12f, 1.0f};
  glm::vec4 m_colorFullFill{0.35f, 0.85f, 0.35f, 1.0f};

  char m_splitSymbol = '@';
  /// The goal texts, one per kind: keys of the string table, the goal number at the split
  /// symbol.
  std::string m_textDistance = "Fly @ m";
  std::string m_textLevel = "Make @ jumps";
  std::string m_textTramplin = "Springboard to LV @";
  std::string m_textJetpack = "Rocket to LV @";
  std::string m_textOffline = "Offline earnings to LV @";
  std::string m_textTotalCoins = "Earn @ coins";
  std::string m_textTotalDiamonds = "Earn @ diamonds";
  std::string m_textOpenHats = "Unlock @ hats";
  std::string m_textOpenJetpacks = "Unlock @ jetpacks";
  std::string m_textOpenCharacters = "Unlock @ characters";
  std::string m_textOpenBikes = "Unlock @ bikes";
  std::string m_textRewVideo = "Watch @ videos";

  /// Called once by the window at boot: dresses the icon, checks the ladder and marks every
  /// step reached so far as announced.
  void Init(WndAchievements* wndAchievements);
  /// Redraws goal, prize, bar and collect button from the store.
  void UpdateButtonData();
  /// The current step (the first not collected), or with `useCached` the first not announced.
  PrizeData GetPrizeData(bool useCached) const;
  /// Every step collected (or, with `useCached`, announced).
  bool IsMaxLevel(bool useCached) const;
  /// `currentLevel` clamped to the ladder's indices (0 for an empty ladder).
  int ClampMaxLevel(int currentLevel) const;
  /// The goal of step `level` - 1; for step 0 `minGoal`.
  int GetPrevGoal(int level, int minGoal) const;
  /// The current step's prize can be collected now.
  bool IsUnlocked() const;
  /// A run has reached the first unannounced step; with `isCheckCached` that step (and every
  /// other one reached) counts as announced from now on. Only kinds a run can advance answer
  /// true.
  bool IsUnlockedNow(bool isCheckCached);
  /// Moves the first unannounced step past every step collected or reached.
  void CheckCached();
  /// Collects the current step's prize and moves on to the next step.
  void OnClickGetPrize();

  /// The kind's stored count of collected steps.
  int ClaimedSteps() const;
  /// The kind's progress value now.
  int ProgressValue() const;
  /// 1 for kinds whose progress value starts at 1, else 0.
  int StartValue() const;
  /// The kind's name in reports.
  const char* AnalyticsName() const;
  /// The kind's description text.
  const std::string& Description() const;
  /// The goal text for `goal`: the description's two parts around the goal in quotes.
  std::string GoalText(int goal) const;
  /// The bar's fill for a step from `goalPrev` to `goal` at `goalCurrent`, within 0..1.
  static float FillAmount(int goalCurrent, int goalPrev, int goal);

  int cachedAchievementLevel() const { return m_cachedAchievementLevel; }

 private:
  void SetClaimedSteps(int count);
  void ResetButtonFx();

  Ref<WndAchievements> m_wndAchievements;
  /// The first step not yet announced; rebuilt at every start by Init.
  int m_cachedAchievementLevel = 0;
};

}  // namespace zv
