#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Scheduler.h"
#include "ui/Window.h"

namespace zv {

class Animation;
class BtnX2Diamonds;
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class Text;
class WndSettings;

/// The main menu over the waiting rider: balances and record, the four upgrades sold for coins
/// or for a rewarded video, and which side buttons (shop, special skins, achievements, hats,
/// diamonds booster) are on offer.
class WndMainMenu : public Window {
 public:
  /// The scene widgets of one upgrade button.
  struct UpgradeView {
    Ref<Object> m_button;
    Ref<Text> m_txtLevel;
    Ref<Text> m_txtPrice;
    /// What the upgrade does, in a line or two.
    Ref<Text> m_txtInfo;
    /// What unlocks it, shown in place of the coin and the price while it is locked.
    Ref<Text> m_txtUnlock;
    /// Its opacity dims an upgrade that cannot be bought now.
    Ref<CanvasGroup> m_canvasGroup;
    Ref<Object> m_coinIcon;
    /// On while the upgrade is offered for a rewarded video.
    Ref<Object> m_adIcon;
  };

  /// Scale of the bottom menu on a notched tall phone, and the top menu's vertical position there.
  static constexpr float kNotchedBottomScale = 0.86f;
  static constexpr float kNotchedTopY = -150.0f;
  /// Game seconds after start-up before an upgrade may be offered for a video.
  static constexpr double kAdOfferAfterSeconds = 9.0;
  /// Resting scale of the shop icon and of the achievements cup.
  static constexpr float kShopIconScale = 0.65f;
  static constexpr float kCupScale = 1.3f;

  // Scene references, set by the layout.
  /// Found through the window manager when the layout leaves it empty.
  Ref<WndSettings> m_wndSettings;
  Ref<Object> m_btnHats;
  Ref<BtnX2Diamonds> m_btnX2Diamonds;
  Ref<Object> m_btnShop;
  Ref<Object> m_btnSpecialShop;
  Ref<Object> m_newItemBadge;
  Ref<Image> m_shopIcon;
  Ref<Object> m_btnAchievements;
  Ref<Object> m_newAchievementLabel;
  /// The cup image, carrying its looping clip.
  Ref<Animation> m_cup;
  Ref<Text> m_txtCoins;
  Ref<Text> m_txtDiamonds;
  Ref<Text> m_txtRecord;
  UpgradeView m_firstJump;
  UpgradeView m_forwardVelocity;
  UpgradeView m_cash;
  UpgradeView m_parachute;
  Ref<RectTransform> m_topMenu;
  Ref<RectTransform> m_bottomMenu;

  /// The store timer that spaces upgrades for a rewarded video.
  std::string m_videoAds = "rewarded_video";
  /// The picture the cycling shop icon shows.
  int m_shopSpriteIndex = 0;

  /// Mutes per the stored settings and fits the menus to the screen; once.
  void Start() override;
  /// Advances the cup's clip while it plays.
  void Update() override;
  void onShowWnd() override;
  void OnLanguageChanged() override { UpdateData(false); }

  /// Refreshes the balances, prices and levels shown, never offering a video.
  void UpdateData();
  /// Refreshes texts, prices and the four upgrade buttons; only right after the window was shown
  /// (`isWndShow`) may an unaffordable upgrade be offered for a rewarded video.
  void UpdateData(bool isWndShow);
  /// Shows or hides the springboard, rocket and offline-earnings upgrade buttons.
  void ShowUpgradeButtons(bool isShow);

  /// Sets one upgrade button's look: affordable, offered for a video, dimmed, or (tag
  /// "parachute", below the unlock distance) locked.
  void CheckButton(int price, CanvasGroup* canvasGroup, Object* coinIcon, Object* adIcon,
                   Text* txtPrice, bool isWndShow, const std::string& tag);
  /// Side buttons by level: shop, special skins, achievements.
  void CheckShowButton();
  /// The new-achievement and new-item badges.
  void CheckAchievement();
  /// Resets the upgrade buttons' scale and bounces the affordable ones one after another.
  void AnimateButtons();
  /// A bounce 1 -> 1.2 -> 0.9 -> 1 after `delay` seconds.
  static void Anim(Object* button, float delay);
  /// A press 1 -> 0.9 -> 1.1 -> 1 after `delay` seconds.
  static void AnimIn(Object* button, float delay);

  // Button handlers.
  void OnClickFirstJumpUpgrade();
  void OnClickForwardVelocityUpgrade();
  void OnClickCashUpgrade();
  void OnClickParachuteUpgrade();
  void onClickSettings();
  /// Deletes every stored key, then refreshes.
  void OnClickClear();

  // Performing an upgrade: level + 1, refresh, sound, analytics, press animation.
  void UpgradeFirstJump();
  void UpgradeForwardVelovity();
  void UpgradeCash();
  void UpgradeParachute();

  /// "LV N" in the player's language.
  static std::string LevelText(int level);
  /// The record in whole metres, cut down as every screen shows a distance: "1234m".
  static std::string RecordText(float distance);
  /// "FLY OVER 2000m TO ENABLE PARACHUTE" for an unlock distance of 2000.
  static std::string ParachuteLockedText(float unlockDistance);
  /// What a locked card says unlocks it: "REACH 2000m" for an unlock distance of 2000.
  static std::string UnlockText(float unlockDistance);

  int updates() const { return m_updates; }
  /// The argument of the last UpdateData(bool).
  bool lastUpdateWasShow() const { return m_lastUpdateWasShow; }
  /// How often ShowUpgradeButtons was called, and with what the last time.
  int upgradeButtonCalls() const { return m_upgradeButtonCalls; }
  bool upgradeButtonsShown() const { return m_upgradeButtonsShown; }

 private:
  enum class Kind { FirstJump, ForwardVelocity, Cash, Parachute };

  UpgradeView& View(Kind kind);
  void OnClickUpgrade(Kind kind);
  void PerformUpgrade(Kind kind);
  /// Shows what unlocks a locked card in place of its coin and price, or puts them back.
  static void ShowUnlock(const UpgradeView& view, bool locked);
  /// The record is below the parachute's unlock distance.
  static bool ParachuteLocked();
  WndSettings* SettingsWindow() const;
  Routine ShopIconRoutine();
  void StopShopIconRoutine();

  bool m_cupPlaying = false;
  RoutineId m_shopRoutine{};
  bool m_shopRoutineRunning = false;
  int m_updates = 0;
  bool m_lastUpdateWasShow = false;
  int m_upgradeButtonCalls = 0;
  bool m_upgradeButtonsShown = false;
};

}  // namespace zv
