/*
 * Offers a sum of coins, to be taken as it is or multiplied for a watched video. Show stores the
 * sum as pending and counts the offer as skipped in advance; either payment deletes the pending
 * sum, but only the video sets the count back to 0. The m_paid flag lets one offer pay once. While
 * no video is ready, CheckX2 polls until the video button can be enabled.
 */
#include "ui/WndOfflineMoney.h"

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "fx/EffectProc.h"
#include "fx/FxScale.h"
#include "fx/FxScaleLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/Saturating.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/DeviceAnalytics.h"
#include "ui/UIProc.h"
#include "ui/WndMainMenu.h"

namespace zv {

namespace {
/// From this many skipped doublings on, the video pays three times.
constexpr int kTripleAfterSkips = 5;
constexpr const char* kPlacement = "offline_coins_x2";

/// The four-step pop-in of a button, from nothing to its size.
void PopIn(EffectProc& fx) {
  fx.Add<FxScale>(0.0f, 1.2f, 0.2f, false);
  fx.Add<FxScale>(1.2f, 0.9f, 0.1f, false);
  fx.Add<FxScale>(0.9f, 1.05f, 0.1f, false);
  fx.Add<FxScale>(1.05f, 1.0f, 0.05f, false);
}
}  // namespace

void WndOfflineMoney::Show(int money) {
  Show(true);
  m_money = money;
  m_paid = false;
  m_shown = true;
  if (m_txtMoney) m_txtMoney->text = std::to_string(m_money);

  Stats& stats = Stats::Instance();
  int skipped = 0;
  {
    Stats::Transaction tx;
    skipped = stats.ParamIncInt(kSkippedKey, 1);
    stats.SetParam(kPendingKey, money);
  }
  // The test is strict: a count of 5 still gives 2, while 6 gives 3, so that 100 coins become 300.
  m_moneyFactor = skipped > kTripleAfterSkips ? 3 : 2;
  if (m_txtMultiplier) m_txtMultiplier->text = "×" + std::to_string(m_moneyFactor);
  if (m_txtMoneyX2)
    m_txtMoneyX2->text = std::to_string(static_cast<long long>(m_money) * m_moneyFactor);

  const bool ready = ADs::HasRewardedVideo();
  if (m_btnGetX2) m_btnGetX2->interactable = ready;
  if (m_imgWaiting) m_imgWaiting->SetActive(!ready);
  // A window shown again while it waits keeps one repeated check, not two.
  CancelInvoke(&WndOfflineMoney::CheckX2);
  if (ready) {
    AnimX2();
  } else {
    InvokeRepeating(&WndOfflineMoney::CheckX2, 0.2, 0.1);
  }

  // The pop-in replaces an invitation started above.
  if (Button* x2 = m_btnGetX2.get()) {
    x2->transform().SetLocalScale(glm::vec3(1.0f));
    EffectProc& fx = EffectProc::GetProc(x2->object());
    fx.ClearEffects();
    PopIn(fx);
  }
  if (Button* get = m_btnGet.get()) {
    get->transform().SetLocalScale(glm::vec3(1.0f));
    EffectProc& fx = EffectProc::GetProc(get->object());
    fx.ClearEffects();
    // This button starts 0.3 seconds late, while the other one's pop-in of 0.45 seconds is still
    // running.
    fx.Add<Effect>(0.3f);
    PopIn(fx);
  }
}

void WndOfflineMoney::onHideWnd() {
  CancelInvoke(&WndOfflineMoney::CheckX2);
  if (m_shown && !m_paid) {
    // Closed unpaid while the game runs on (the automation's hide): the offer is given up.
    Log::Info("the offline offer of {} coins is closed unpaid; it is given up", m_money);
    Stats::Instance().DeleteParam(kPendingKey);
  }
  m_shown = false;
  if (UIProc* ui = UIProc::Instance()) {
    if (ui->m_mainMenu) ui->m_mainMenu->UpdateData(false);
  }
}

void WndOfflineMoney::onClickGetMoneys() {
  // One offer pays once, whichever way it is taken first.
  if (m_paid) return;
  // Set before Hide, because onHideWnd takes an unpaid offer as given up.
  m_paid = true;
  Pay(m_money);
  Hide();
}

void WndOfflineMoney::Pay(long long amount) {
  Stats& stats = Stats::Instance();
  Stats::Transaction tx;
  // The sum is formed in 64 bits and narrowed afterwards; 2,000,000,000 + 300,000,000 already
  // exceeds an int.
  stats.coins(ClampToInt(std::int64_t{stats.coins()} + amount));
  stats.DeleteParam(kPendingKey);
}

void WndOfflineMoney::onClickGetMoneysX2() {
  if (m_paid) return;
  Ref<WndOfflineMoney> self(this);
  ADs::ShowRewardedVideo([self](int) {
    if (WndOfflineMoney* w = self.get()) w->OnVideoWatched();
  });
}

void WndOfflineMoney::OnVideoWatched() {
  // The plain sum may have been taken while the video was pending, so the flag is tested again
  // here.
  if (m_paid) return;
  m_paid = true;
  Stats& stats = Stats::Instance();
  Analytics::SendEvent("REWARDED_OK", "placement", kPlacement, "level", stats.level());
  DeviceAnalytics::SendEvent("video_ads_watch", "ad_type", "rewarded", "placement", kPlacement);
  {
    // Pay opens a transaction of its own; this outer one ties the counter's reset to the payment.
    Stats::Transaction tx;
    Pay(static_cast<long long>(m_money) * m_moneyFactor);
    stats.SetParam(kSkippedKey, 0);
  }
  Hide();
}

void WndOfflineMoney::CheckX2() {
  if (!ADs::HasRewardedVideo()) return;
  if (m_btnGetX2) m_btnGetX2->interactable = true;
  if (m_imgWaiting) m_imgWaiting->SetActive(false);
  // Ends the polling, so the invitation below is started once and not at every check.
  CancelInvoke(&WndOfflineMoney::CheckX2);
  AnimX2();
}

void WndOfflineMoney::AnimX2() {
  Button* x2 = m_btnGetX2.get();
  if (!x2) return;
  EffectProc& fx = EffectProc::GetProc(x2->object());
  fx.ClearEffects();
  fx.Add<Effect>(0.3f);
  fx.Add<FxScale>(1.0f, 1.15f, 0.15f, false);
  fx.Add<FxScale>(1.15f, 0.95f, 0.13f, false);
  fx.Add<FxScale>(0.95f, 1.0f, 0.1f, false);
  fx.Add<Effect>(0.1f);
  fx.Add<FxScaleLoop>(1.0f, 1.1f, 4.0f);
}

}  // namespace zv
