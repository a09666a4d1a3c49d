/*
 * Offers one locked item for a rewarded video between runs. CanUnlock settles which kind is
 * offered, and onShowWnd asks that kind's processor for the item and puts its model on the
 * pedestal. A finished video goes through OnVideoWatched to the same processor, which grants the
 * item. Closing or unlocking both end in Hide, and onHideWnd then prepares the next run. The
 * processor remembers the chosen item, so m_itemsType must not change between showing and
 * granting.
 */
#include "offers/WndAdditionalItemOffer.h"

#include "flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "shop/SkinsMenu.h"
#include "ui/UIProc.h"
#include "world/CameraController.h"
#include "world/MapController.h"

namespace zv {

using AdditionalOffer::ItemsProcessor;

bool WndAdditionalItemOffer::CanUnlock() {
  Stats& stats = Stats::Instance();
  if (stats.level() < kMinLevel) return false;
  if (stats.GetTimer(kTimerName) > 0.0f) return false;
  if (!ADs::HasRewardedVideo()) return false;
  if (SkinsMenu::HasLocked()) return false;
  // Comes last because it changes m_itemsType and may replace the processor; a refusal above
  // leaves the turn where it was.
  return TryGetLockedItemType();
}

bool WndAdditionalItemOffer::TryGetLockedItemType() {
  const int start = static_cast<int>(m_itemsType);
  // Starting at step 1 tries the current kind last: with three kinds and start 2, the order is 0,
  // 1, 2.
  for (int step = 1; step <= AdditionalOffer::kItemTypeCount; ++step) {
    m_itemsType = static_cast<ItemType>((start + step) % AdditionalOffer::kItemTypeCount);
    const ItemsProcessor* processor = Processor();
    if (processor && processor->HasLocked()) return true;
  }
  return false;
}

// The window owns the result, and a change of kind destroys it along with its selected index, so
// don't keep the pointer across a turn.
ItemsProcessor* WndAdditionalItemOffer::Processor() {
  if (_itemsProcessor && _itemsProcessor->Type() == m_itemsType) return _itemsProcessor.get();
  _itemsProcessor = ItemsProcessor::GenerateProcessor(m_itemsType);
  if (_itemsProcessor && m_itemRoot) {
    if (Object* pedestal = m_itemRoot->parent()) {
      pedestal->transform().SetLocalEulerAngles(_itemsProcessor->RotationOffset());
    }
  }
  return _itemsProcessor.get();
}

void WndAdditionalItemOffer::Showd() { Show(true); }

void WndAdditionalItemOffer::onShowWnd() {
  m_shownAt = time().time;
  if (UIProc* ui = UIProc::Instance()) ui->SetCanvasForStore(false);
  if (m_item) scene().Destroy(*m_item);
  m_item.reset();
  ItemsProcessor* processor = Processor();
  // GetNext advances the stored offer state, so it should run once per showing.
  const Template* model = processor ? processor->GetNext() : nullptr;
  if (model && m_itemRoot) {
    Object& item = scene().Instantiate(*model, m_itemRoot.get());
    item.transform().SetLocalPosition(kItemPosition + processor->Offset());
    item.transform().SetLocalScale(glm::vec3(kItemScale));
    item.transform().SetLocalEulerAngles(kItemEuler);
    m_item = &item;
  }
  // Without an item to present there is nothing to unlock: the offer can only be closed.
  if (m_bntUnlock) m_bntUnlock->SetActive(m_item.get() != nullptr);
  Stats& stats = Stats::Instance();
  // The wait starts at showing, so declining the offer doesn't shorten it.
  stats.SetTimer(kTimerName, stats.GetDesignerInt(Designer::ItemOfferInterval));
}

void WndAdditionalItemOffer::onHideWnd() {
  if (CameraController::Instance) CameraController::Instance->SetCamPerspective();
  if (MapController::Instance) MapController::Instance->ResetMap();
  if (UIProc* ui = UIProc::Instance()) ui->onClickRestart();
}

void WndAdditionalItemOffer::Update() {
  if (m_itemRoot) {
    Transform& root = m_itemRoot->transform();
    glm::vec3 euler = root.localEulerAngles();
    // Scaling by the frame time keeps the speed independent of frame rate: a 0.02 s frame turns it
    // 0.9 degrees.
    euler.y += time().deltaTime() * kSpinDegreesPerSecond;
    root.SetLocalEulerAngles(euler);
  }
  const GameManager* manager = GameManager::Instance;
  if (manager && manager->m_isAutoPlay &&
      time().time - m_shownAt + GameTime::kSlack >= kAutoPlayCloseDelay) {
    OnClickClose();
  }
}

void WndAdditionalItemOffer::UnlockSkin() {
  // The callback may run after the window is gone, so it holds a Ref and checks it instead of
  // capturing a bare this.
  Ref<WndAdditionalItemOffer> self(this);
  ADs::ShowRewardedVideo([self](int) {
    if (WndAdditionalItemOffer* offer = self.get()) offer->OnVideoWatched();
  });
}

void WndAdditionalItemOffer::OnVideoWatched() {
  Stats& stats = Stats::Instance();
  Analytics::SendEvent("REWARDED_OK", "day", stats.DaysFromStart(), "placement", kPlacement,
                       "level", stats.level());
  if (m_bntUnlock) m_bntUnlock->SetActive(false);
  if (ItemsProcessor* processor = Processor()) processor->UnlockCurrent();
  // The video was watched to its end: the item is granted even if the window has gone meanwhile,
  // but only a shown window leads to the next run.
  if (IsVisible()) Hide();
}

void WndAdditionalItemOffer::OnClickClose() {
  if (IsVisible()) Hide();
}

}  // namespace zv
