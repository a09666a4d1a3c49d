/*
 * Runs the achievements window: lays the ladder buttons out in a scrolling column, shows the coin
 * and diamond balances and animates a collected prize. Each show reloads the counters from Stats
 * and sorts the buttons again, starting from the top position that Init recorded. FlyFx splits a
 * prize among flying pieces and schedules one FlyComplete call per piece, which raises only the
 * displayed amount; nothing here writes the balances to Stats. The spawned pieces are tracked so
 * that showing or hiding the window clears them. The static queries reach the window through
 * UIProc and answer false when there is none.
 */
#include "ui/WndAchievements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/constants.hpp>

#include "fx/Effect.h"
#include "fx/EffectProc.h"
#include "fx/FxMoveTo.h"
#include "fx/FxPlaySound.h"
#include "fx/FxScale.h"
#include "fx/FxScaleTo.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "progress/Saturating.h"
#include "progress/Stats.h"
#include "services/Analytics.h"
#include "services/TimerCall.h"
#include "services/Vibro.h"
#include "ui/BtnAchievements.h"
#include "ui/CameraScaler.h"
#include "ui/UIProc.h"

namespace zv {

namespace {

constexpr float kScatterMin = 80.0f;
constexpr float kScatterMax = 150.0f;
/// Pieces reach their scattered place, wait, then fly to the counter and shrink away.
constexpr float kScatterTimeMin = 0.35f;
constexpr float kScatterTimeMax = 0.5f;
constexpr float kWaitMin = 0.01f;
constexpr float kWaitMax = 0.2f;
constexpr float kFlyTimeMin = 0.45f;
constexpr float kFlyTimeMax = 0.65f;
// Must stay below kFlyTimeMin: the flight holds its scale for t3 - kShrinkTime, which is 0.25 s at
// the shortest.
constexpr float kShrinkTime = 0.2f;
constexpr float kFlyScale = 0.8f;
constexpr float kSoundDelay = 0.02f;
/// A counter's bounce at each arrival.
constexpr float kCounterRest = 0.9f;
constexpr float kBounceTime = 0.06f;

}  // namespace

WndAchievements* WndAchievements::Registered() {
  UIProc* ui = UIProc::Instance();
  return ui ? ui->m_wndAchievements.get() : nullptr;
}

// The guard protects m_firstButtonPos: UpdateButtonsPos moves the buttons, so a second reading
// could take a shifted place as the top of the column. With an empty list or an empty first entry
// the position stays at zero.
void WndAchievements::Init() {
  if (m_isInit) return;
  m_isInit = true;
  for (const Ref<BtnAchievements>& ref : m_btnAchievements) {
    if (BtnAchievements* btn = ref.get()) btn->Init(this);
  }
  if (!m_btnAchievements.empty() && m_btnAchievements.front()) {
    m_firstButtonPos = m_btnAchievements.front()->transform().localPosition();
  }
}

void WndAchievements::onShowWnd() {
  // Shown before the boot prepared it (automation): prepare it now.
  Init();
  UpdateButtonData();
  UpdateData();
  UpdateButtonsPos();
  CleanCoins();
  // Comes after UpdateButtonsPos, which may change the content's height; 1 is the top of the list.
  if (ScrollRect* scroll = m_scrollRect.get()) scroll->SetVerticalNormalizedPosition(1.0f);
  const Stats& stats = Stats::Instance();
  Analytics::SendEvent("WND_ACHIEVEMENT_OPENED ", "day", stats.DaysFromStart(), "level",
                       stats.level());
  if (CameraScaler::isIPhoneXSeries()) {
    transform().SetLocalScale(glm::vec3(kNotchedScale));
    transform().SetLocalPosition({0.0f, kNotchedY, 0.0f});
  }
}

void WndAchievements::onHideWnd() { CleanCoins(); }

void WndAchievements::UpdateButtonData() {
  for (const Ref<BtnAchievements>& ref : m_btnAchievements) {
    if (BtnAchievements* btn = ref.get()) btn->UpdateButtonData();
  }
}

// Replaces the displayed amounts with the stored balances, dropping whatever FlyComplete had added
// to them.
void WndAchievements::UpdateData() {
  const Stats& stats = Stats::Instance();
  m_currentCoinsAmount = stats.coins();
  m_currentDiamondAmount = stats.Diamonds();
  ShowAmount(m_txtCoins.get(), m_currentCoinsAmount);
  ShowAmount(m_txtDiamonds.get(), m_currentDiamondAmount);
}

void WndAchievements::ShowAmount(Text* text, int amount) {
  if (!text) return;
  // A negative amount shows as 0. The cast back to an integer matters, since std::to_string of a
  // double would print six decimals.
  const double shown = std::clamp(static_cast<double>(amount), 0.0, kMaxShownAmount);
  text->text = std::to_string(static_cast<std::int64_t>(shown));
}

void WndAchievements::SetButtonPos(BtnAchievements& btn, float height) {
  const glm::vec3 p = btn.transform().localPosition();
  btn.transform().SetLocalPosition({p.x, height, 0.0f});
}

// Places every non-empty button once, in passes that keep the scene order within each group. The
// passes exclude one another through IsUnlocked and IsMaxLevel, so a change to one condition must
// be matched in the others, or a button is placed twice or left where it was. With a distance of
// 250 the buttons land at top, top - 250, top - 500 and so on.
void WndAchievements::UpdateButtonsPos() {
  const float top = m_firstButtonPos.y;
  float offset = 0.0f;
  const auto place = [&](BtnAchievements& btn) {
    SetButtonPos(btn, top - offset);
    offset += m_buttonDist;
  };
  // A ladder at its last level whose prize is still uncollected is not completed yet; it belongs
  // with the collectable ones.
  const auto completed = [](const BtnAchievements& btn) {
    return btn.IsMaxLevel(false) && !btn.IsUnlocked();
  };

  BtnAchievements* first = m_btnAchievements.empty() ? nullptr : m_btnAchievements.front().get();
  // The first button keeps the top unless there is nothing left to do on it.
  BtnAchievements* keptOnTop = first && !completed(*first) ? first : nullptr;
  if (keptOnTop) place(*keptOnTop);
  for (const Ref<BtnAchievements>& ref : m_btnAchievements) {
    BtnAchievements* btn = ref.get();
    if (btn && btn != keptOnTop && btn->IsUnlocked()) place(*btn);
  }
  for (const Ref<BtnAchievements>& ref : m_btnAchievements) {
    BtnAchievements* btn = ref.get();
    if (btn && btn != keptOnTop && !btn->IsUnlocked() && !btn->IsMaxLevel(false)) place(*btn);
  }
  for (const Ref<BtnAchievements>& ref : m_btnAchievements) {
    BtnAchievements* btn = ref.get();
    if (btn && completed(*btn)) place(*btn);
  }

  if (RectTransform* content = m_scrollContentBound.get()) {
    // Empty entries count towards the height too. Ten entries 250 apart with no offset need 2500;
    // if the content is 2000 high, sizeDelta.y grows by 500.
    const float height = m_buttonDist * static_cast<float>(m_btnAchievements.size()) + m_sizeOffset;
    const glm::vec2 size = content->size();
    // Grow by the size beyond the anchors, so the content keeps its anchors and width.
    content->sizeDelta.y += height - size.y;
  }
}

glm::vec3 WndAchievements::WorldPointOf(const Object& element) const {
  const auto* rect = element.GetComponent<RectTransform>();
  const auto* own = object().GetComponent<RectTransform>();
  // Without both rectangles there is no canvas place to convert, so the plain world position
  // serves.
  if (!rect || !own) return element.transform().position();
  // The element's place on the canvas, in this window's own rectangle (origin at its pivot),
  // which is the local position of a centred child.
  const glm::vec3 local =
      glm::inverse(own->canvasMatrix()) * glm::vec3(rect->canvasPosition(), 1.0f);
  return transform().TransformPoint({local.x, local.y, 0.0f});
}

void WndAchievements::FlyFx(AchievementPrize prizeType, const glm::vec3& startPos, int current,
                            int prize) {
  const bool diamond = prizeType == AchievementPrize::diamond;
  const std::optional<Template>& recipe = diamond ? m_diamond : m_coin;
  const Object* counter = diamond ? (m_txtDiamonds ? &m_txtDiamonds->object() : nullptr)
                                  : (m_txtCoins ? &m_txtCoins->object() : nullptr);
  if (!recipe || !counter) {
    Log::Warn("achievements: no flying {} or no counter; the counter shows the prize at once",
              diamond ? "diamond" : "coin");
    // The whole prize goes in as a single arrival, so the counter still ends at the right amount.
    FlyComplete(prize, prizeType);
    return;
  }
  const glm::vec3 destination = WorldPointOf(*counter);
  // Integer division; the last piece carries the rest. A prize of 20 gives five pieces of 3 and a
  // last one of 5; a prize of 4 gives five pieces of 0 and a last one of 4.
  const int share = prize / kFlyPieces;
  int remaining = prize;
  const Ref<WndAchievements> self(this);
  for (int i = 1; i <= kFlyPieces; ++i) {
    const float r = Random::Range(kScatterMin, kScatterMax);
    // Pieces sit 60 degrees apart, each shifted by up to 1/6 radian (about 9.5 degrees), so
    // neighbours keep at least 40 degrees between them and the burst looks uneven without
    // clumping.
    const float a = static_cast<float>(i) / static_cast<float>(kFlyPieces) * glm::two_pi<float>() +
                    Random::Range(-1.0f / 6.0f, 1.0f / 6.0f);
    Object& piece =
        scene().Instantiate(*recipe, &object(), startPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    piece.transform().SetLocalScale(glm::vec3(0.0f));
    piece.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    piece.SetActive(true);
    m_spawnedCoins.emplace_back(&piece);

    const float t1 = Random::Range(kScatterTimeMin, kScatterTimeMax);
    const float t2 = Random::Range(kWaitMin, kWaitMax);
    const float t3 = Random::Range(kFlyTimeMin, kFlyTimeMax);
    EffectProc& fx = EffectProc::GetProc(piece);
    fx.Add<FxMoveTo>(startPos + glm::vec3(r * std::cos(a), r * std::sin(a), 0.0f), false, t1, true);
    fx.Add<FxScale>(1.0f, kFlyScale, t1, false);
    fx.Add<Effect>(t2);
    fx.Add<FxPlaySound>("jewel_fly", kSoundDelay, true);
    fx.Add<FxMoveTo>(destination, false, t3, true);
    // The hold and the shrink together last t3: a 0.5 s flight keeps its scale for 0.3 s and
    // shrinks during the last 0.2 s.
    fx.Add<FxScale>(kFlyScale, kFlyScale, t3 - kShrinkTime, false);
    fx.Add<FxScale>(kFlyScale, 0.0f, kShrinkTime, false);

    // Summed in 64 bits so that a large balance plus the prize cannot overflow. With a
    // non-negative balance and prize the limit never cuts a share; it keeps negative values from
    // reaching the counter.
    const std::int64_t ceiling = std::int64_t{current} + (i < kFlyPieces ? remaining : prize);
    const std::int64_t piecePrize = i < kFlyPieces ? share : remaining;
    const int amount =
        ClampToInt(std::clamp<std::int64_t>(piecePrize, 0, std::max<std::int64_t>(ceiling, 0)));
    TimerCall::RunLater(
        [self, amount, prizeType] {
          // The call is delayed, so the window is looked up again and a missing one is skipped.
          if (WndAchievements* wnd = self.get()) wnd->FlyComplete(amount, prizeType);
        },
        fx.TotalTimeToEnd() - t1 - t2 - t3);
    remaining -= share;
  }
}

void WndAchievements::FlyComplete(int addPrize, AchievementPrize prizeType) {
  const bool diamond = prizeType == AchievementPrize::diamond;
  // A reference, so the sum below is stored in the chosen counter's field and the next arrival
  // builds on it.
  int& shown = diamond ? m_currentDiamondAmount : m_currentCoinsAmount;
  shown = ClampToInt(std::int64_t{shown} + addPrize);
  ShowAmount(diamond ? m_txtDiamonds.get() : m_txtCoins.get(), shown);
  if (Object* root = diamond ? m_diamondRoot.get() : m_coinRoot.get()) {
    EffectProc& fx = EffectProc::GetProc(*root);
    // Arrivals can come closer together than a bounce lasts; clearing restarts the bounce instead
    // of queueing another behind it.
    fx.ClearEffects();
    fx.Add<FxScale>(glm::vec3(kCounterRest), glm::vec3(1.1f, 1.0f, 1.1f), kBounceTime, false);
    fx.Add<FxScaleTo>(glm::vec3(kCounterRest), kBounceTime, false);
  }
  Vibro::Light();
}

// Pieces stay listed after their flight, so some entries may already be empty. The list is emptied
// as well, which makes a repeated call harmless.
void WndAchievements::CleanCoins() {
  for (const Ref<Object>& ref : m_spawnedCoins) {
    if (Object* piece = ref.get()) scene().Destroy(*piece);
  }
  m_spawnedCoins.clear();
}

void WndAchievements::onClickClose() { Hide(); }

bool WndAchievements::IsHaveUnlocked() {
  const WndAchievements* wnd = Registered();
  if (!wnd) return false;
  return std::any_of(wnd->m_btnAchievements.begin(), wnd->m_btnAchievements.end(),
                     [](const Ref<BtnAchievements>& btn) { return btn && btn->IsUnlocked(); });
}

bool WndAchievements::IsHaveNewAchievement() {
  WndAchievements* wnd = Registered();
  // A player without achievements is never told of one, so a record is announced instead.
  if (!wnd || !IsAchivEnable()) return false;
  bool any = false;
  // Every button, so that each one's announced step moves on.
  for (const Ref<BtnAchievements>& ref : wnd->m_btnAchievements) {
    // The call stands left of the || on purpose: with `any` first, the buttons after the first hit
    // would be skipped and announce their step at a later query.
    if (BtnAchievements* btn = ref.get()) any = btn->IsUnlockedNow(true) || any;
  }
  return any;
}

bool WndAchievements::IsAchivEnable() {
  Stats& stats = Stats::Instance();
  // A negative value means undecided. At level 2 the switch is stored as 1 and stays on as the
  // level rises; a player first asked at level 3 gets 0.
  if (stats.AchivEnable() < 0) stats.AchivEnable(stats.level() < 3 ? 1 : 0);
  return stats.AchivEnable() == 1;
}

}  // namespace zv
