#pragma once

#include "platform/core/Ref.h"
#include "ui/Window.h"

namespace zv {

class Button;
class Object;
class Text;

/// The offline earnings screen: the coins earned while the game was closed, taken plainly or
/// doubled (tripled after several skipped doublings) for a rewarded video.
class WndOfflineMoney : public Window {
 public:
  /// Store key counting result and offline windows shown since a doubling was last paid.
  static constexpr const char* kSkippedKey = "x2_skipped";
  /// The offer on screen and not yet paid, in coins: written when the window opens (with the
  /// "lastSession" that it pays for), removed with the payout, so a closed game never loses it
  /// and it is never paid twice.
  static constexpr const char* kPendingKey = "pending_offline_coins";

  // Scene references, set by the layout.
  Ref<Text> m_txtMoney;
  Ref<Text> m_txtMoneyX2;
  Ref<Text> m_txtMultiplier;
  Ref<Button> m_btnGet;
  Ref<Button> m_btnGetX2;
  /// Shown while no video is ready for the doubled payout.
  Ref<Object> m_imgWaiting;

  /// The offered amount and the multiplier of the video payout (2 or 3).
  int m_money = 0;
  int m_moneyFactor = 2;

  using Window::Show;
  /// Offers `money` coins.
  void Show(int money);
  void onShowWnd() override {}
  /// Stops waiting for a video and refreshes the main menu.
  void onHideWnd() override;

  /// Pays the plain amount and closes.
  void onClickGetMoneys();
  /// Shows a rewarded video; the reward pays the multiplied amount and closes.
  void onClickGetMoneysX2();
  /// Repeated while no video is ready: enables the doubled payout as soon as one is.
  void CheckX2();
  /// The doubled button's invitation: a bounce, then an endless pulse.
  void AnimX2();

  int money() const { return m_money; }

 private:
  void OnVideoWatched();
  /// Pays `amount` coins and removes the pending offer, in one commit.
  void Pay(long long amount);

  /// The shown offer has been paid (plainly or by a video).
  bool m_paid = false;
  /// An offer has been shown since the window was last hidden.
  bool m_shown = false;
};

}  // namespace zv
