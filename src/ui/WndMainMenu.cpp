/*
 * Drives the main menu: it shows balances and levels, prices and sells the four upgrades, and
 * animates the badges and the shop icon. UpdateData is the hub: it reads Stats, writes each
 * computed price into a GameManager field and then sets the look of the matching button.
 * AnimateButtons and OnClickUpgrade read those fields later, so a refresh has to come before them.
 * A click either spends coins or plays a rewarded video, and both ways end in PerformUpgrade,
 * which raises the level and refreshes again.
 */
#include "ui/WndMainMenu.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "flow/Game.h"
#include "flow/GameManager.h"
#include "fx/Effect.h"
#include "fx/EffectProc.h"
#include "fx/FxRotateZ.h"
#include "fx/FxScale.h"
#include "fx/FxScaleLoop.h"
#include "platform/core/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "run/Score.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/DeviceAnalytics.h"
#include "services/SoundsMan.h"
#include "services/Vibro.h"
#include "shop/WndShopMenu.h"
#include "shop/WndShopNewSkins.h"
#include "ui/BtnX2Diamonds.h"
#include "ui/CameraScaler.h"
#include "ui/UIProc.h"
#include "ui/WndAchievements.h"
#include "ui/WndSettings.h"
#include "world/AssetsContainer.h"

namespace zv {

namespace {

constexpr const char* kParachuteTag = "parachute";
constexpr const char* kLockedText = "LOCKED";
constexpr float kDimmed = 0.5f;

/// What tells the four upgrades apart: their stored level, price fields and report names.
struct UpgradeInfo {
  int (Stats::*getLevel)() const;
  void (Stats::*setLevel)(int);
  int GameManager::*startPrice;
  int GameManager::*stepPrice;
  // The start and step prices are inputs; this field is the result that UpdateData writes.
  int GameManager::*price;
  const char* event;
  const char* placement;
};

// The rows stand in the order of WndMainMenu::Kind, whose value is used as the index, so the two
// must change together. Getter and setter share one name per upgrade; the type of the struct field
// picks the right overload.
constexpr UpgradeInfo kUpgrades[] = {
    {&Stats::firstJumpLevel, &Stats::firstJumpLevel, &GameManager::_firstJumpDistanceStartPrice,
     &GameManager::_firstJumpDistancedStepPrice, &GameManager::m_firstJumpDistancePrice,
     "UPGRADE_JUMP", "jump_upgrd"},
    {&Stats::forwardLevel, &Stats::forwardLevel, &GameManager::_forwardVelocityStartPrice,
     &GameManager::_forwardVelocityStepPrice, &GameManager::m_forwardVelocityPrice,
     "UPGRADE_ROCKET", "velocity_upgrd"},
    {&Stats::cashLevel, &Stats::cashLevel, &GameManager::_cashStartPrice,
     &GameManager::_cashStepPrice, &GameManager::m_cashPrice, "UPGRADE_CASH", "cash_upgrd"},
    {&Stats::parachuteLevel, &Stats::parachuteLevel, &GameManager::_parachuteStartPrice,
     &GameManager::_parachuteStepPrice, &GameManager::m_parachutePrice, "UPGRADE_PARACHUTE",
     "parachute_upgrd"},
};

/// The remote value as soon as it is delivered: the first menu is shown before the rider reads
/// it into the run loop's field.
float UnlockDistance() {
  const GameManager* gm = GameManager::Instance;
  return Stats::Instance().GetRemoteFloat(
      RemoteKey(Designer::ParachuteUnlockDistance),
      gm ? gm->m_parachuteEnableDistance : BuiltInFloat(Designer::ParachuteUnlockDistance));
}

void SetText(const Ref<Text>& text, const std::string& value) {
  if (Text* t = text.get()) t->text = value;
}

void SetActive(const Ref<Object>& object, bool active) {
  if (Object* o = object.get()) o->SetActive(active);
}

/// A bounce of three scale steps after `delay` seconds, on the button's cleared runner.
void Bounce(Object* button, float delay, float first, float second) {
  if (!button) return;
  EffectProc& fx = EffectProc::GetProc(*button);
  // Clearing first keeps a new bounce from queuing behind one still running. The bare Effect below
  // only fills the delay, and the three steps then take 0.1 + 0.1 + 0.05 = 0.25 seconds.
  fx.ClearEffects();
  fx.Add<Effect>(delay);
  fx.Add<FxScale>(1.0f, first, 0.1f, false);
  fx.Add<FxScale>(first, second, 0.1f, false);
  fx.Add<FxScale>(second, 1.0f, 0.05f, false);
}

void StartPulse(Object& target) {
  EffectProc& fx = EffectProc::GetProc(target);
  // CheckAchievement calls this on each refresh while a badge is on; without the clear, one more
  // endless loop would be added every time.
  fx.ClearEffects();
  fx.Add<FxScaleLoop>(1.0f, 0.6f, 2.0f);
}

/// The catalogue's shop pictures; empty (logged once) without a catalogue or pictures.
const std::vector<std::string>& ShopSprites() {
  static const std::vector<std::string> kNone;
  const AssetsContainer* assets = AssetsContainer::Instance;
  if (assets && !assets->m_shopSprite.empty()) return assets->m_shopSprite;
  static bool reported = false;
  if (!reported) {
    reported = true;
    Log::Warn("no shop pictures in the catalogue: the main menu's shop icon keeps its picture");
  }
  return kNone;
}

void ShowShopSprite(Image* icon, std::size_t index) {
  const std::vector<std::string>& sprites = ShopSprites();
  // An index past the end leaves the present picture alone. That covers an empty list too, where
  // even index 0 is out of range.
  if (icon && index < sprites.size()) icon->picture = sprites[index];
}

}  // namespace

void WndMainMenu::Start() {
  const Stats& stats = Stats::Instance();
  Vibro::Mute(stats.muteVibro());
  SoundsMan::m_sfxMute = stats.muteSFX();
  SoundsMan::m_musicMute = stats.muteMusic();
  if (CameraScaler::isIPhoneXSeries()) {
    if (RectTransform* bottom = m_bottomMenu.get()) {
      bottom->transform().SetLocalScale(glm::vec3(kNotchedBottomScale));
    }
    if (RectTransform* top = m_topMenu.get()) {
      top->SetAnchoredPosition({top->anchoredPosition().x, kNotchedTopY});
    }
  } else if (RectTransform* bottom = m_bottomMenu.get()) {
    // A ratio of 0.5 gives a scale of 0.89. A ratio of 0.5625 gives 1.001, which is held to 1, and
    // 0.45 gives 0.801, which is raised to 0.85.
    const float scale = std::clamp(CameraScaler::ScreenRatio() * 1.78f, 0.85f, 1.0f);
    bottom->transform().SetLocalScale(glm::vec3(scale));
  }
}

void WndMainMenu::Update() {
  if (m_cupPlaying) {
    if (Animation* cup = m_cup.get()) cup->Advance(time().deltaTime());
  }
}

void WndMainMenu::onShowWnd() {
  // This must run before AnimateButtons, which compares the coins with the prices computed here.
  // Passing true is what permits video offers on this refresh.
  UpdateData(true);
  AnimateButtons();
  if (BtnX2Diamonds* booster = m_btnX2Diamonds.get()) booster->CheckButton();
  CheckShowButton();
  SetActive(m_btnHats, Stats::Instance().HatSkinsOpened() > 1);
  if (WndSettings* settings = SettingsWindow()) settings->Hide();
}

void WndMainMenu::UpdateData() { UpdateData(false); }

void WndMainMenu::UpdateData(bool isWndShow) {
  ++m_updates;
  m_lastUpdateWasShow = isWndShow;
  CheckAchievement();

  Stats& stats = Stats::Instance();
  SetText(m_firstJump.m_txtLevel, LevelText(stats.firstJumpLevel()));
  SetText(m_forwardVelocity.m_txtLevel, LevelText(stats.forwardLevel()));
  SetText(m_cash.m_txtLevel, LevelText(stats.cashLevel()));
  SetText(m_parachute.m_txtLevel, LevelText(stats.parachuteLevel()));
  SetText(m_txtRecord, RecordText(stats.MaxFlyDistance()));
  SetText(m_txtCoins, std::to_string(stats.coins()));
  SetText(m_txtDiamonds, std::to_string(stats.Diamonds()));

  GameManager* gm = GameManager::Instance;
  if (!gm) {
    Log::Error("main menu: no game manager, so the upgrades are neither priced nor sold");
    // The texts above are already fresh at this point; the upgrade buttons keep the look they had.
    return;
  }
  for (const Kind kind : {Kind::FirstJump, Kind::ForwardVelocity, Kind::Cash, Kind::Parachute}) {
    const UpgradeInfo& info = kUpgrades[static_cast<int>(kind)];
    int price = GameManager::UpgradePrice(gm->*info.startPrice, gm->*info.stepPrice,
                                          (stats.*info.getLevel)());
    if (price < 0) {
      // A negative price would pay the player for buying.
      Log::Error("main menu: {} costs {} coins; it is sold for 0 instead", info.event, price);
      price = 0;
    }
    // The click charges this stored number, so the sum paid is the one last computed here and not
    // a new calculation.
    gm->*info.price = price;
    const UpgradeView& view = View(kind);
    CheckButton(price, view.m_canvasGroup.get(), view.m_coinIcon.get(), view.m_adIcon.get(),
                view.m_txtPrice.get(), isWndShow, kind == Kind::Parachute ? kParachuteTag : "");
    // This has to follow CheckButton, which switches the coin icon on or off for every card. For a
    // locked parachute it then hides the price label that has just received the lock's word.
    ShowUnlock(view, kind == Kind::Parachute && ParachuteLocked());
  }
}

void WndMainMenu::ShowUnlock(const UpgradeView& view, bool locked) {
  if (Text* price = view.m_txtPrice.get()) price->object().SetActive(!locked);
  // The coin is only ever switched off here. On an unlocked card it keeps the state CheckButton
  // chose, since it may be hidden there in favour of the video icon.
  if (locked) SetActive(view.m_coinIcon, false);
  if (Text* unlock = view.m_txtUnlock.get()) {
    unlock->object().SetActive(locked);
    if (locked) unlock->text = UnlockText(UnlockDistance());
  }
}

void WndMainMenu::ShowUpgradeButtons(bool isShow) {
  ++m_upgradeButtonCalls;
  m_upgradeButtonsShown = isShow;
  // Three of the four buttons follow the flag; the parachute's is left as it is.
  SetActive(m_firstJump.m_button, isShow);
  SetActive(m_forwardVelocity.m_button, isShow);
  SetActive(m_cash.m_button, isShow);
}

void WndMainMenu::CheckButton(int price, CanvasGroup* canvasGroup, Object* coinIcon, Object* adIcon,
                              Text* txtPrice, bool isWndShow, const std::string& tag) {
  Stats& stats = Stats::Instance();
  float alpha = 1.0f;
  bool coin = true;
  bool ad = false;
  std::optional<std::string> text = std::to_string(price);
  // The test is strict: a price of 100 with exactly 100 coins is affordable, while 99 coins lead
  // to the video offer or the dimmed look.
  if (price > stats.coins()) {
    // The other refreshes pass false, and since `ad` starts as false they also take down an offer
    // already on show. One upgrade therefore ends the video offers on all the cards until the
    // window is shown again. The timer is shared as well, so a video watched for one upgrade holds
    // back offers for the others until it runs out.
    const bool offerVideo = isWndShow && stats.GetRemoteBool("reward_upgrade_on", true) &&
                            stats.GetTimer(m_videoAds) <= 0.0f &&
                            time().time > kAdOfferAfterSeconds && ADs::HasRewardedVideo();
    if (offerVideo) {
      coin = false;
      ad = true;
      text.reset();  // the price stays as it was shown
    } else {
      alpha = kDimmed;
    }
  }
  // Tested last so that it overrides the result of the price check: a locked parachute stays
  // dimmed and without a video offer even when the player has enough coins.
  if (tag == kParachuteTag && ParachuteLocked()) {
    alpha = kDimmed;
    // The lock's word takes the whole bar: no price, so no coin beside it.
    coin = false;
    ad = false;
    text = Localizer::Tr(kLockedText);
  }
  if (canvasGroup) canvasGroup->alpha = alpha;
  if (coinIcon) coinIcon->SetActive(coin);
  if (adIcon) adIcon->SetActive(ad);
  if (txtPrice && text) txtPrice->text = *text;
}

void WndMainMenu::CheckShowButton() {
  const Stats& stats = Stats::Instance();
  // The comparison is strict, here and for the achievements below: a setting of 3 shows the
  // buttons from stored level 4 on.
  const bool shop = stats.level() > stats.GetDesignerInt(Designer::ShopVisibleLevel);
  // A shop without its stock yet would open an empty window with no way back.
  SetActive(m_btnShop, shop && WndShopMenu::IsOpen());
  SetActive(m_btnSpecialShop, shop && WndShopNewSkins::IsOpen());
  SetActive(m_btnAchievements,
            WndAchievements::IsAchivEnable() &&
                stats.level() > stats.GetDesignerInt(Designer::AchivVisibleLevel));
}

// Runs at the start of each UpdateData, so both halves must bear being repeated in the same state.
// StartPulse clears the old effects before adding its loop, and the icon routine is stopped before
// another one starts.
void WndMainMenu::CheckAchievement() {
  if (WndAchievements::IsHaveUnlocked()) {
    if (Object* label = m_newAchievementLabel.get()) {
      label->SetActive(true);
      StartPulse(*label);
    }
    m_cupPlaying = true;
  } else {
    // With the flag off, Update no longer advances the clip, so the cup's resting pose is set by
    // hand below.
    m_cupPlaying = false;
    if (Animation* cup = m_cup.get()) {
      cup->Rewind();
      cup->transform().SetLocalScale(glm::vec3(kCupScale));
      cup->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    SetActive(m_newAchievementLabel, false);
  }

  Image* icon = m_shopIcon.get();
  if (WndShopMenu::IsHaveUnlocked()) {
    if (Object* badge = m_newItemBadge.get()) {
      badge->SetActive(true);
      StartPulse(*badge);
    }
    if (icon) icon->transform().SetLocalScale(glm::vec3(kShopIconScale));
    ShowShopSprite(icon, 0);
    // Two routines at once would both add effects to the same icon and advance the same index. The
    // index itself is kept: if it stood at 2, the icon shows picture 0 now and the new routine
    // goes on with picture 3, if there is one.
    StopShopIconRoutine();
    // Routines only run on an active object; the next show starts it again.
    if (object().activeInHierarchy()) {
      m_shopRoutine = StartRoutine(ShopIconRoutine());
      m_shopRoutineRunning = true;
    }
  } else {
    StopShopIconRoutine();
    if (icon) {
      icon->transform().SetLocalScale(glm::vec3(kShopIconScale));
      icon->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    ShowShopSprite(icon, 0);
    SetActive(m_newItemBadge, false);
  }
}

void WndMainMenu::StopShopIconRoutine() {
  if (m_shopRoutineRunning) StopRoutine(m_shopRoutine);
  m_shopRoutineRunning = false;
}

Routine WndMainMenu::ShopIconRoutine() {
  for (;;) {
    co_await WaitSeconds(1.0);
    Image* icon = m_shopIcon.get();
    if (!icon) co_return;
    EffectProc& fx = EffectProc::GetProc(icon->object());
    fx.Add<FxScale>(kShopIconScale, 0.0f, 0.2f, true);
    // This wait equals the length of the shrink; a change to one needs the same change to the
    // other, or the swap becomes visible.
    co_await WaitSeconds(0.2);
    // The icon is fetched again because it may have gone while the routine was suspended.
    icon = m_shopIcon.get();
    if (!icon) co_return;
    const std::size_t count = ShopSprites().size();
    ++m_shopSpriteIndex;
    // With three pictures an index of 3 wraps to 0. With none, the index stays at 0 and
    // ShowShopSprite changes nothing. The field is a public int, so a negative value is caught
    // before the cast would turn it into a huge one.
    if (m_shopSpriteIndex < 0 || static_cast<std::size_t>(m_shopSpriteIndex) >= count) {
      m_shopSpriteIndex = 0;
    }
    ShowShopSprite(icon, static_cast<std::size_t>(m_shopSpriteIndex));
    fx.Add<FxScale>(0.0f, kShopIconScale, 0.2f, false);
    fx.Add<FxRotateZ>(0.0f, 10.0f, 0.1f, false);
    fx.Add<FxRotateZ>(10.0f, -10.0f, 0.1f, false);
    fx.Add<FxRotateZ>(-10.0f, 0.0f, 0.1f, false);
  }
}

void WndMainMenu::AnimateButtons() {
  for (const Kind kind : {Kind::FirstJump, Kind::ForwardVelocity, Kind::Cash, Kind::Parachute}) {
    // Only affordable buttons bounce below, so the reset also covers those that get no new
    // animation.
    if (Object* button = View(kind).m_button.get())
      button->transform().SetLocalScale(glm::vec3(1.0f));
  }
  const int coins = Stats::Instance().coins();
  const GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (coins >= gm->m_firstJumpDistancePrice) Anim(m_firstJump.m_button.get(), 0.12f);
  const bool rocket = coins >= gm->m_forwardVelocityPrice;
  if (rocket) Anim(m_forwardVelocity.m_button.get(), 0.32f);
  // The bounces start 0.2 seconds apart, at 0.12, 0.32 and 0.52. If the rocket is too expensive,
  // this button takes over its 0.32 and leaves no gap. The parachute button has no bounce here.
  if (coins >= gm->m_cashPrice) Anim(m_cash.m_button.get(), rocket ? 0.52f : 0.32f);
}

void WndMainMenu::Anim(Object* button, float delay) { Bounce(button, delay, 1.2f, 0.9f); }

void WndMainMenu::AnimIn(Object* button, float delay) { Bounce(button, delay, 0.9f, 1.1f); }

void WndMainMenu::OnClickFirstJumpUpgrade() { OnClickUpgrade(Kind::FirstJump); }
void WndMainMenu::OnClickForwardVelocityUpgrade() { OnClickUpgrade(Kind::ForwardVelocity); }
void WndMainMenu::OnClickCashUpgrade() { OnClickUpgrade(Kind::Cash); }
void WndMainMenu::OnClickParachuteUpgrade() { OnClickUpgrade(Kind::Parachute); }

void WndMainMenu::OnClickUpgrade(Kind kind) {
  if (kind == Kind::Parachute && ParachuteLocked()) {
    if (UIProc* ui = UIProc::Instance()) ui->ShowMessage(ParachuteLockedText(UnlockDistance()));
    return;
  }
  GameManager* gm = GameManager::Instance;
  if (!gm) {
    Log::Error("main menu: no game manager, so the upgrade is not sold");
    return;
  }
  const UpgradeInfo& info = kUpgrades[static_cast<int>(kind)];
  const Object* adIcon = View(kind).m_adIcon.get();
  // The icon on show decides, not a new look at the coins, so the player gets the deal the button
  // displayed.
  if (adIcon && adIcon->activeSelf()) {
    Ref<WndMainMenu> self(this);
    // The callback runs later, so it holds a Ref and checks it before touching the menu. The two
    // events are sent either way; the timer and the upgrade need the menu.
    ADs::ShowRewardedVideo([self, kind, info](int) {
      Stats& stats = Stats::Instance();
      Analytics::SendEvent("REWARDED_OK", "placement", info.placement, "level", stats.level());
      DeviceAnalytics::SendEvent("video_ads_watch", "ad_type", "rewarded", "placement",
                                 info.placement);
      const GameManager* manager = GameManager::Instance;
      const int delay = manager ? manager->reward_btn_delay : BuiltInInt(Designer::RewardBtnDelay);
      if (WndMainMenu* menu = self.get()) {
        // One transaction covers the timer and the new level, so that they are stored together.
        Stats::Transaction reward;
        stats.SetTimer(menu->m_videoAds, delay);
        menu->PerformUpgrade(kind);
      }
    });
    return;
  }
  // The coins and the level go to the disk in one commit: a kill never leaves a paid upgrade
  // unbought.
  Stats::Transaction purchase;
  // The price may exceed the balance here, as on a dimmed button. The level rises only if
  // SpendCoins reports success.
  if (Stats::Instance().SpendCoins(gm->*info.price)) PerformUpgrade(kind);
}

void WndMainMenu::UpgradeFirstJump() { PerformUpgrade(Kind::FirstJump); }
void WndMainMenu::UpgradeForwardVelovity() { PerformUpgrade(Kind::ForwardVelocity); }
void WndMainMenu::UpgradeCash() { PerformUpgrade(Kind::Cash); }
void WndMainMenu::UpgradeParachute() { PerformUpgrade(Kind::Parachute); }

// Neither checks nor charges a price: OnClickUpgrade settles that first, and the public Upgrade
// methods come straight here. The level is stored before the refresh so that the texts and the
// next price are worked out from it. From level 3, for example, 4 is stored, the button reads LV 4
// and the event reports stage 4.
void WndMainMenu::PerformUpgrade(Kind kind) {
  const UpgradeInfo& info = kUpgrades[static_cast<int>(kind)];
  Stats& stats = Stats::Instance();
  const int stage = (stats.*info.getLevel)() + 1;
  (stats.*info.setLevel)(stage);
  UpdateData(false);
  SoundsMan::Play("button_click");
  Analytics::SendEvent(info.event, "day", stats.DaysFromStart(), "stage", stage, "level",
                       stats.level());
  AnimIn(View(kind).m_button.get(), 0.0f);
}

void WndMainMenu::onClickSettings() {
  if (WndSettings* settings = SettingsWindow()) settings->Show(true);
}

void WndMainMenu::OnClickClear() {
  if (PrefStore* prefs = Platform::Services().prefs) {
    prefs->DeleteAll();
    prefs->Save();
  } else {
    Log::Error("main menu: no preference store, nothing to clear");
  }
  UpdateData(false);
}

std::string WndMainMenu::LevelText(int level) {
  return Localizer::TrFormat("LV {0}", {std::to_string(level)});
}

std::string WndMainMenu::RecordText(float distance) { return MetresText("{0}m", distance); }

std::string WndMainMenu::ParachuteLockedText(float unlockDistance) {
  // The bare "{}" adds no padding zeros: 2000 prints as "2000" and 1500.5 as "1500.5".
  return Localizer::TrFormat("FLY OVER {0}m TO ENABLE PARACHUTE",
                             {fmt::format("{}", unlockDistance)});
}

std::string WndMainMenu::UnlockText(float unlockDistance) {
  return Localizer::TrFormat("REACH {0}m", {fmt::format("{}", unlockDistance)});
}

WndMainMenu::UpgradeView& WndMainMenu::View(Kind kind) {
  switch (kind) {
    case Kind::FirstJump:
      return m_firstJump;
    case Kind::ForwardVelocity:
      return m_forwardVelocity;
    case Kind::Cash:
      return m_cash;
    case Kind::Parachute:
      // The parachute leaves through the return at the end, which gives every path a result.
      // Without a default label, compilers can warn when a new Kind is not handled.
      break;
  }
  return m_parachute;
}

bool WndMainMenu::ParachuteLocked() {
  // Reaching the distance exactly is enough: with an unlock distance of 2000, a record of 1999.9
  // is locked and 2000 is not.
  return Stats::Instance().MaxFlyDistance() < UnlockDistance();
}

WndSettings* WndMainMenu::SettingsWindow() const {
  if (WndSettings* settings = m_wndSettings.get()) return settings;
  const UIProc* ui = UIProc::Instance();
  // The result may be null, so both callers test it.
  return ui ? ui->m_wndSettings.get() : nullptr;
}

}  // namespace zv
