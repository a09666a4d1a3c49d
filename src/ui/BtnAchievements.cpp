/*
 * Runs the button of one achievement ladder: it reads the player's progress from Stats, shows the
 * next uncollected step and pays its prize on a click. A table row for each kind says which number
 * to read and where the collected steps are kept. Two positions on the ladder are kept apart: the
 * collected count in Stats drives the button and the payout, while a cached level, which may run
 * ahead of it, decides whether a reached step is still to be announced. Init comes first, since it
 * corrects the prizes and moves the cached level past steps already reached.
 */
#include "ui/BtnAchievements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "fx/EffectProc.h"
#include "fx/FxScaleLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Text.h"
#include "progress/Saturating.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "shop/SkinMask.h"
#include "shop/WndShopMenu.h"
#include "ui/UIProc.h"
#include "ui/WndAchievements.h"

namespace zv {

namespace {

constexpr const char* kFullText = "MAX";

enum class Progress {
  MaxFlyDistance,
  Level,
  FirstJumpLevel,
  ForwardLevel,
  CashLevel,
  TotalCoins,
  TotalDiamonds,
  HatSkinsOpened,
  Jetpacks,
  Characters,
  Bikes,
  RewardedVideos
};

/// What tells the kinds apart, indexed by the kind's value.
struct KindInfo {
  Progress progress;
  // The getter and the setter are overloads of one name in Stats; the types of these two fields
  // pick the right one where the table names it twice.
  int (Stats::*getClaimed)() const;
  void (Stats::*setClaimed)(int);
  // The bar of the first step is measured from 1 instead of 0: with a goal of 5 and a value of 1
  // it is empty, where counting from 0 would show a fifth.
  bool startsFromOne;
  /// Only the kinds a run can advance are announced on the result screen.
  bool announced;
  const char* analyticsName;
  std::string BtnAchievements::*text;
};

// Rows must follow the numeric order of Achievement: two swapped rows would read and write each
// other's collected steps. A missing row would still compile and leave null member pointers at the
// end.
constexpr KindInfo kKinds[kAchievementKinds] = {
    {Progress::MaxFlyDistance, &Stats::AchivDistance, &Stats::AchivDistance, false, true,
     "distance", &BtnAchievements::m_textDistance},
    {Progress::Level, &Stats::AchivLevel, &Stats::AchivLevel, false, true, "jumps",
     &BtnAchievements::m_textLevel},
    {Progress::FirstJumpLevel, &Stats::AchivTramplin, &Stats::AchivTramplin, true, false,
     "upgrade_tramplin", &BtnAchievements::m_textTramplin},
    {Progress::ForwardLevel, &Stats::AchivJetpack, &Stats::AchivJetpack, true, false,
     "upgrade_jetpack", &BtnAchievements::m_textJetpack},
    {Progress::CashLevel, &Stats::AchivOffline, &Stats::AchivOffline, true, false,
     "upgrade_offline_money", &BtnAchievements::m_textOffline},
    {Progress::TotalCoins, &Stats::AchivTotalCoins, &Stats::AchivTotalCoins, false, true,
     "total_coins", &BtnAchievements::m_textTotalCoins},
    {Progress::TotalDiamonds, &Stats::AchivTotalDiamonds, &Stats::AchivTotalDiamonds, false, true,
     "total_diamonds", &BtnAchievements::m_textTotalDiamonds},
    {Progress::HatSkinsOpened, &Stats::AchivOpenHats, &Stats::AchivOpenHats, true, true,
     "open_hats", &BtnAchievements::m_textOpenHats},
    {Progress::Jetpacks, &Stats::AchivOpenJetpacks, &Stats::AchivOpenJetpacks, true, false,
     "open_jetpacks", &BtnAchievements::m_textOpenJetpacks},
    {Progress::Characters, &Stats::AchivOpenCharacters, &Stats::AchivOpenCharacters, true, false,
     "open_characters", &BtnAchievements::m_textOpenCharacters},
    {Progress::Bikes, &Stats::AchivOpenBikes, &Stats::AchivOpenBikes, true, false, "open_bikes",
     &BtnAchievements::m_textOpenBikes},
    {Progress::RewardedVideos, &Stats::AchivRewardedVideo, &Stats::AchivRewardedVideo, false, false,
     "rewarded_video", &BtnAchievements::m_textRewVideo},
};

const KindInfo& Info(Achievement kind) {
  const int i = static_cast<int>(kind);
  // Content names a kind outside the table: it reads as the first one rather than out of bounds.
  return kKinds[i >= 0 && i < kAchievementKinds ? i : 0];
}

/// Owned items of a kind: the registered shop's count, or the stored mask without a shop.
int OwnedSkins(int (WndShopMenu::*count)(), std::string (Stats::*mask)() const) {
  if (WndShopMenu* shop = WndShopMenu::Registered()) return (shop->*count)();
  const std::string text = (Stats::Instance().*mask)();
  return SkinMask::Count(SkinMask::Parse(text, static_cast<int>(text.size())));
}

}  // namespace

// Problems in the content are logged, but only negative prizes are changed, in the ladder itself,
// so that later readings of the step see 0.
void BtnAchievements::Init(WndAchievements* wndAchievements) {
  m_wndAchievements = Ref<WndAchievements>(wndAchievements);
  if (Image* icon = m_icon.get()) {
    icon->picture = m_imgIconForButton;
    icon->transform().SetLocalScale(glm::vec3(m_iconScale));
    icon->color = m_iconColor;
  }
  const int kind = static_cast<int>(m_achievement);
  if (kind < 0 || kind >= kAchievementKinds) {
    Log::Error("achievement {}: kind {} is unknown; it counts as the distance kind",
               object().name(), kind);
  }
  if (m_achievmentLevels.empty()) {
    Log::Error("achievement {}: the ladder has no steps; it shows as completed", object().name());
  }
  for (std::size_t i = 0; i < m_achievmentLevels.size(); ++i) {
    AchievmentData& step = m_achievmentLevels[i];
    if (step.prize < 0) {
      // A negative prize would take coins away for collecting.
      Log::Error("achievement {}: step {} pays {}; it pays 0 instead", object().name(), i,
                 step.prize);
      step.prize = 0;
    }
    if (i > 0 && step.goal <= m_achievmentLevels[i - 1].goal) {
      Log::Warn("achievement {}: step {} has goal {}, not above the step before it",
                object().name(), i, step.goal);
    }
  }
  // Steps reached before this point are passed over, so IsUnlockedNow reports only those reached
  // afterwards.
  CheckCached();
}

int BtnAchievements::ClaimedSteps() const {
  return (Stats::Instance().*Info(m_achievement).getClaimed)();
}

void BtnAchievements::SetClaimedSteps(int count) {
  (Stats::Instance().*Info(m_achievement).setClaimed)(count);
}

int BtnAchievements::ProgressValue() const {
  Stats& stats = Stats::Instance();
  switch (Info(m_achievement).progress) {
    case Progress::MaxFlyDistance: {
      const float d = stats.MaxFlyDistance();
      // NaN would pass through std::clamp unchanged, and converting it to an integer is undefined,
      // so it reads as 0, as does infinity.
      if (!std::isfinite(d)) return 0;
      // The fraction is dropped: 99.9 metres do not yet reach a goal of 100.
      return ClampToInt(static_cast<std::int64_t>(std::clamp(d, -2.0e9f, 2.0e9f)));
    }
    case Progress::Level:
      return stats.level();
    case Progress::FirstJumpLevel:
      return stats.firstJumpLevel();
    case Progress::ForwardLevel:
      return stats.forwardLevel();
    case Progress::CashLevel:
      return stats.cashLevel();
    case Progress::TotalCoins:
      return stats.TotalCoins();
    case Progress::TotalDiamonds:
      return stats.TotalDiamonds();
    case Progress::HatSkinsOpened:
      return stats.HatSkinsOpened();
    case Progress::Jetpacks:
      return OwnedSkins(&WndShopMenu::JetpacksUnlockedAmount, &Stats::JetpackShopMask);
    case Progress::Characters:
      return OwnedSkins(&WndShopMenu::CharactersUnlockedAmount, &Stats::CharShopMask);
    case Progress::Bikes:
      return OwnedSkins(&WndShopMenu::BikesUnlockedAmount, &Stats::BikeShopMask);
    case Progress::RewardedVideos:
      return stats.GetParamInt(ADs::kImpressionsKey, 0);
  }
  return 0;
}

int BtnAchievements::StartValue() const { return Info(m_achievement).startsFromOne ? 1 : 0; }

const char* BtnAchievements::AnalyticsName() const { return Info(m_achievement).analyticsName; }

const std::string& BtnAchievements::Description() const { return this->*Info(m_achievement).text; }

// An empty ladder gives a last index of −1; raising it to 0 keeps the bounds of std::clamp in
// order. The 0 returned then is no valid index, so callers check for an empty ladder before using
// it.
int BtnAchievements::ClampMaxLevel(int currentLevel) const {
  const int last = static_cast<int>(m_achievmentLevels.size()) - 1;
  return std::clamp(currentLevel, 0, std::max(last, 0));
}

int BtnAchievements::GetPrevGoal(int level, int minGoal) const {
  if (level <= 0 || m_achievmentLevels.empty()) return minGoal;
  return m_achievmentLevels[static_cast<std::size_t>(ClampMaxLevel(level - 1))].goal;
}

// On a completed ladder the clamped level describes the last step again, so callers that pay or
// announce ask IsMaxLevel first. An empty ladder leaves the goal and the prize at the defaults of
// PrizeData.
BtnAchievements::PrizeData BtnAchievements::GetPrizeData(bool useCached) const {
  PrizeData d;
  d.level = ClampMaxLevel(useCached ? m_cachedAchievementLevel : ClaimedSteps());
  d.text = Description();
  d.goalCurrent = ProgressValue();
  if (!m_achievmentLevels.empty()) {
    const AchievmentData& step = m_achievmentLevels[static_cast<std::size_t>(d.level)];
    d.goal = step.goal;
    d.prize = step.prize;
  }
  d.goalPrev = GetPrevGoal(d.level, StartValue());
  return d;
}

bool BtnAchievements::IsMaxLevel(bool useCached) const {
  const int count = useCached ? m_cachedAchievementLevel : ClaimedSteps();
  return count >= static_cast<int>(m_achievmentLevels.size());
}

bool BtnAchievements::IsUnlocked() const {
  // With three steps and all 3 collected, GetPrizeData would return the step at index 2, whose
  // goal is long reached, and its prize could be collected again and again.
  if (IsMaxLevel(false)) return false;
  const PrizeData d = GetPrizeData(false);
  return d.goalCurrent >= d.goal;
}

// Looks from the cached level, not the collected count, so a step can be announced while earlier
// prizes still wait. With `isCheckCached` the cached level then moves past all reached steps, and
// the same step is not reported twice.
bool BtnAchievements::IsUnlockedNow(bool isCheckCached) {
  if (IsMaxLevel(true) || !Info(m_achievement).announced) return false;
  const PrizeData d = GetPrizeData(true);
  if (d.goalCurrent < d.goal) return false;
  if (isCheckCached) CheckCached();
  return true;
}

// With goals 100, 200 and 500, nothing collected and progress 250, the level goes from 0 to 2 and
// stops at the 500. The loop must pass false: true would call back into this method before the
// level has moved, without end.
void BtnAchievements::CheckCached() {
  m_cachedAchievementLevel = std::max(m_cachedAchievementLevel, GetPrizeData(false).level);
  while (IsUnlockedNow(false)) ++m_cachedAchievementLevel;
}

// The goal replaces the first split symbol: were it '#', "Fly # metres" with 500 would become "Fly
// 500 metres". Exactly one byte is skipped after the split.
std::string BtnAchievements::GoalText(int goal) const {
  const std::string text = Localizer::TrPlural(Description(), goal);
  const std::size_t split = text.find(m_splitSymbol);
  const std::string number = std::to_string(goal);
  // Without the split symbol the goal follows the whole text.
  if (split == std::string::npos) return text + " " + number;
  return text.substr(0, split) + number + text.substr(split + 1);
}

// From 100 to 300, a value of 150 fills (150 − 100) / 200 = 0.25. The differences are taken in
// double, so large int values cannot overflow.
float BtnAchievements::FillAmount(int goalCurrent, int goalPrev, int goal) {
  const double span = static_cast<double>(goal) - goalPrev;
  // A step no longer than the one before it is either reached or not started.
  if (span <= 0.0) return goalCurrent >= goal ? 1.0f : 0.0f;
  const double fill = (static_cast<double>(goalCurrent) - goalPrev) / span;
  return static_cast<float>(std::clamp(fill, 0.0, 1.0));
}

void BtnAchievements::ResetButtonFx() {
  Button* button = m_button.get();
  if (!button) return;
  // The effects go first; the scale they last set would otherwise remain on the button.
  EffectProc::GetProc(button->object()).ClearEffects();
  button->transform().SetLocalScale(glm::vec3(1.0f));
}

void BtnAchievements::UpdateButtonData() {
  Button* button = m_button.get();
  Text* goalText = m_txtGoal.get();
  Text* prizeText = m_txtPrize.get();
  Image* fill = m_imgFill.get();
  Text* progressText = m_txtProgress.get();
  const PrizeData d = GetPrizeData(false);

  if (IsMaxLevel(false)) {
    ResetButtonFx();
    if (Object* coin = m_coinIcon.get()) coin->SetActive(false);
    if (Object* diamond = m_diamondIcon.get()) diamond->SetActive(false);
    if (Object* caption = m_caption.get()) caption->SetActive(false);
    if (fill) {
      fill->SetFillAmount(1.0f);
      fill->color = m_colorFill;
    }
    // A completed ladder shows its last goal as both numbers, whatever the real progress; an empty
    // one has no goal to show and uses the current progress.
    const int lastGoal =
        m_achievmentLevels.empty() ? d.goalCurrent : m_achievmentLevels.back().goal;
    if (goalText) goalText->text = GoalText(lastGoal);
    if (prizeText) prizeText->text = Localizer::Tr(kFullText);
    if (progressText)
      progressText->text = std::to_string(lastGoal) + " / " + std::to_string(lastGoal);
    if (button) button->interactable = false;
    return;
  }

  const bool diamond = m_prize == AchievementPrize::diamond;
  if (Object* coin = m_coinIcon.get()) coin->SetActive(!diamond);
  if (Object* gem = m_diamondIcon.get()) gem->SetActive(diamond);
  if (Object* caption = m_caption.get()) caption->SetActive(true);
  if (goalText) goalText->text = GoalText(d.goal);
  if (prizeText) prizeText->text = "× " + std::to_string(d.prize);
  const bool reached = d.goalCurrent >= d.goal;
  if (button) button->interactable = reached;
  if (fill) {
    fill->SetFillAmount(FillAmount(d.goalCurrent, d.goalPrev, d.goal));
    fill->color = reached ? m_colorFullFill : m_colorFill;
  }
  if (progressText) {
    // Progress past the goal is cut to it: 130 of 100 reads "100 / 100".
    progressText->text =
        std::to_string(std::min(d.goalCurrent, d.goal)) + " / " + std::to_string(d.goal);
  }

  // Clearing before adding keeps repeated refreshes from piling effects onto the button.
  ResetButtonFx();
  if (!button) return;
  EffectProc& fx = EffectProc::GetProc(button->object());
  if (reached) {
    fx.Add<FxScaleLoop>(1.0f, 1.07f, 4.0f);
  } else if (m_achievement == Achievement::rewardedVideo) {
    // The video ladder gets an effect even while its goal is not reached.
    fx.Add<FxScaleLoop>(0.98f, 1.0f, 3.0f);
  }
}

void BtnAchievements::OnClickGetPrize() {
  // The button is only clickable while the prize waits; anything else must not pay twice.
  if (!IsUnlocked()) {
    Log::Warn("achievement {}: nothing to collect now; the click is ignored", object().name());
    return;
  }
  // Read before the collected count goes up; afterwards it would describe the next step. One click
  // pays one step, so progress past two goals takes two clicks.
  const PrizeData d = GetPrizeData(false);
  const int rank = ClaimedSteps() + 1;
  Stats& stats = Stats::Instance();
  int balance = 0;
  {
    // The step collected and its prize are one change: never one without the other.
    Stats::Transaction tx;
    SetClaimedSteps(rank);
    if (m_prize == AchievementPrize::diamond) {
      balance = stats.Diamonds();
      // The sum is made in 64 bits because a balance near the int limit plus the prize would
      // overflow; ClampToInt brings it back to int.
      stats.Diamonds(ClampToInt(std::int64_t{balance} + d.prize));
    } else {
      balance = stats.coins();
      stats.coins(ClampToInt(std::int64_t{balance} + d.prize));
    }
  }

  // The windows are refreshed after the transaction's scope has closed. FlyFx gets the balance
  // from before the prize, together with the amount added.
  if (UIProc* ui = UIProc::Instance()) ui->UpdateData();
  WndAchievements* wnd = m_wndAchievements.get();
  if (wnd) {
    wnd->UpdateButtonData();
    const Object* from = m_coinIcon.get();
    wnd->FlyFx(m_prize, from ? wnd->WorldPointOf(*from) : transform().position(), balance, d.prize);
  } else {
    UpdateButtonData();
  }

  Analytics::SendEvent("ACHVMNT_TAKE", "name", AnalyticsName(), "rank", rank, "day",
                       stats.DaysFromStart(), "level", stats.level());
}

}  // namespace zv
