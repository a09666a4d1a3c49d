#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "offers/ItemType.h"
#include "offers/ItemsProcessor.h"
#include "platform/core/Ref.h"
#include "progress/DesignerValues.h"
#include "ui/ItemOfferWindow.h"

namespace zv {

class Object;

/// The offer after a run's plain payout: one locked jetpack, character or bike, spinning on a
/// pedestal, unlocked for a rewarded video. The kinds take turns among those with locked items;
/// an offer shown starts a timer that keeps the next one away. Closing the window, with or
/// without the item, leads to the next run.
class WndAdditionalItemOffer : public ItemOfferWindow {
 public:
  using ItemType = AdditionalOffer::ItemType;

  /// The timer that spaces the offers, and the remote setting of its length in seconds.
  static constexpr const char* kTimerName = "additional_item_offer";
  static constexpr const char* kTimerKey = RemoteKey(Designer::ItemOfferInterval);
  /// Players below this level are never offered an item.
  static constexpr int kMinLevel = 6;
  /// The rewarded-video placement reported for an unlock.
  static constexpr const char* kPlacement = "skin2";
  /// The presented item's pose under the pedestal (before the processor's offset), in canvas units.
  static constexpr glm::vec3 kItemPosition{0.0f, -100.0f, 0.0f};
  static constexpr float kItemScale = 85.0f;
  static constexpr glm::vec3 kItemEuler{0.0f, 180.0f, 0.0f};
  static constexpr float kSpinDegreesPerSecond = 45.0f;
  /// Under self-play the offer is declined by itself this long after it opens.
  static constexpr double kAutoPlayCloseDelay = 2.5;

  /// The presented item, instantiated under `m_itemRoot`.
  Ref<Object> m_item;
  /// The pedestal (an object without a rectangle) the item stands on; it spins, and its parent
  /// takes the processor's RotationOffset.
  Ref<Object> m_itemRoot;
  Ref<Object> m_bntUnlock;
  ItemType m_itemsType = ItemType::Jetpack;

  /// Whether an item can be offered now: a player of level 6 or more, the timer run out, a video
  /// ready and a kind with a locked item, which becomes the kind offered. Every call moves the
  /// turn on to the next kind.
  bool CanUnlock() override;
  void Showd();
  /// The unlock button: a rewarded video that grants the presented item.
  void UnlockSkin();
  /// The close button: the offer is declined.
  void OnClickClose();

  void onShowWnd() override;
  void onHideWnd() override;
  void Update() override;

  /// The processor of the current kind, made when the kind changed; null for an unknown kind.
  AdditionalOffer::ItemsProcessor* Processor();

 private:
  /// Moves the turn to the next kind with a locked item; false, after a full turn, when none has.
  bool TryGetLockedItemType();
  void OnVideoWatched();

  std::unique_ptr<AdditionalOffer::ItemsProcessor> _itemsProcessor;
  double m_shownAt = 0.0;
};

}  // namespace zv
