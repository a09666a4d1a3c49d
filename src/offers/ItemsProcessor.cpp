/*
 * Chooses, presents and grants offer items for one kind, using the mask, templates and apply step
 * its subclass supplies. GetNext advances the stored state through GetSkinQueueIndex and leaves
 * the choice in `_selectedSkinIndex`, which UnlockCurrent then grants, so GetNext has to run first
 * on the same processor. Two masks are kept per kind, one of owned items and one of presented
 * items, and both are parsed to the length of the template list.
 */
#include "offers/ItemsProcessor.h"

#include "offers/ItemsBikeProcessor.h"
#include "offers/ItemsJetpackProcessor.h"
#include "offers/ItemsSkinProcessor.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "progress/Stats.h"
#include "shop/SkinMask.h"

namespace zv::AdditionalOffer {

std::unique_ptr<ItemsProcessor> ItemsProcessor::GenerateProcessor(ItemType type) {
  switch (type) {
    case ItemType::Jetpack:
      return std::make_unique<ItemsJetpackProcessor>();
    case ItemType::Skin:
      return std::make_unique<ItemsSkinProcessor>();
    case ItemType::Bike:
      return std::make_unique<ItemsBikeProcessor>();
  }
  // Reached only by a value cast from outside the enum, since each named kind returns above.
  Log::Error(
      "Processor for this Items Type do not exists. Please, create new class for it and add to "
      "this generator. "
      "(type {}: nothing is offered)",
      static_cast<int>(type));
  return nullptr;
}

std::string ItemsProcessor::TypeName() const {
  const int value = static_cast<int>(Type());
  // The enum value is the index into the name table, so the two must keep the same order.
  return std::string(kItemTypeNames[static_cast<std::size_t>(value)]);
}

// Bikes, for example, use "Bike_showed"; changing a type name or suffix would lose touch with the
// state already stored.
std::string ItemsProcessor::Key(const char* suffix) const { return TypeName() + suffix; }

std::vector<bool> ItemsProcessor::GetMaskRaw(const std::string& mask) const {
  return SkinMask::Parse(mask, static_cast<int>(Prefabs().size()));
}

std::string ItemsProcessor::ToMaskRaw(int skinToOpen, std::vector<bool>& mask) const {
  SkinMask::Own(mask, skinToOpen);
  std::string text = SkinMask::Build(mask);
  // Only the text is changed here, not the caller's flags: {false, false, true} with item 1 opened
  // becomes {false, true, true} but is written as "111".
  if (IgnoreFirst() && !text.empty()) text[0] = '1';
  return text;
}

std::vector<int> ItemsProcessor::GetLockedIndicesRaw(const std::vector<bool>& mask) {
  return SkinMask::Locked(mask);
}

std::vector<bool> ItemsProcessor::GetMask() const { return GetMaskRaw(ShopMask()); }

std::vector<bool> ItemsProcessor::GetMaskShowed() const {
  // The default holds no "1", so before the first write every item counts as not presented.
  return GetMaskRaw(Stats::Instance().GetParamStr(Key(kShowedSuffix), "0"));
}

void ItemsProcessor::SetMask(int skinToOpen, std::vector<bool>& mask) {
  ShopMask(ToMaskRaw(skinToOpen, mask));
}

void ItemsProcessor::SetMaskShowed(int skinToOpen, std::vector<bool>& mask) {
  Stats::Instance().SetParam(Key(kShowedSuffix), ToMaskRaw(skinToOpen, mask));
}

bool ItemsProcessor::HasLocked() const { return !GetLockedIndicesRaw(GetMask()).empty(); }

bool ItemsProcessor::HasLockedShowed() const {
  return !GetLockedIndicesRaw(GetMaskShowed()).empty();
}

int ItemsProcessor::Draw(const std::vector<int>& indices) {
  if (indices.empty()) return -1;
  return indices[static_cast<std::size_t>(Random::Range(0, static_cast<int>(indices.size())))];
}

int ItemsProcessor::GetRandomSkinIndex() const { return Draw(GetLockedIndicesRaw(GetMask())); }

int ItemsProcessor::GetRandomSkinShowedIndex() const {
  // An item bought since the last reset is not presented again: a video would grant nothing.
  const std::vector<bool> owned = GetMask();
  std::vector<int> fresh;
  for (const int i : GetLockedIndicesRaw(GetMaskShowed())) {
    if (!SkinMask::IsOwned(owned, i)) fresh.push_back(i);
  }
  return Draw(fresh);
}

// With a show amount of 2, the first offer draws an item and stores times 1, the second repeats it
// and stores 2, and the third marks it as presented, draws another and stores 1 again. The choice
// is returned through `_selectedSkinIndex`, not through the result.
int ItemsProcessor::GetSkinQueueIndex() {
  Stats& stats = Stats::Instance();
  const std::string timesKey = Key(kShowedTimesSuffix);
  const std::string lastKey = Key(kShowedLastSuffix);
  const int times = stats.GetParamInt(timesKey, 0);
  const int last = stats.GetParamInt(lastKey, 0);
  if (times == 0) {
    _selectedSkinIndex = GetRandomSkinIndex();
    stats.SetParam(timesKey, 1);
    stats.SetParam(lastKey, _selectedSkinIndex);
    return 0;
  }
  // The current item is presented again unless it has been bought meanwhile.
  if (times < _skinShowAmount && !SkinMask::IsOwned(GetMask(), last)) {
    _selectedSkinIndex = last;
    stats.SetParam(timesKey, times + 1);
    return 0;
  }
  // The outgoing item is marked before the next draw; otherwise the same item could be drawn again
  // at once.
  std::vector<bool> showed = GetMaskShowed();
  SetMaskShowed(last, showed);
  // This draw only tests whether anything is left, and its index is dropped; the real choice is
  // drawn below, after a possible reset.
  if (GetRandomSkinShowedIndex() < 0) {
    // Every locked item has been presented: the round starts again from what is owned.
    stats.SetParam(Key(kShowedSuffix), ShopMask());
  }
  _selectedSkinIndex = GetRandomSkinShowedIndex();
  stats.SetParam(timesKey, 1);
  stats.SetParam(lastKey, _selectedSkinIndex);
  return 0;
}

const Template* ItemsProcessor::GetNext() {
  GetSkinQueueIndex();
  const auto& prefabs = Prefabs();
  // A choice of -1 means nothing was left to draw; the upper bound also covers a stored index
  // beyond the current template list.
  if (_selectedSkinIndex < 0 || static_cast<std::size_t>(_selectedSkinIndex) >= prefabs.size()) {
    Log::Warn("{} offer: no locked item to present", TypeName());
    return nullptr;
  }
  const auto& prefab = prefabs[static_cast<std::size_t>(_selectedSkinIndex)];
  if (!prefab) {
    Log::Warn("{} offer: item {} has no model; nothing is shown", TypeName(), _selectedSkinIndex);
    return nullptr;
  }
  // Points into the container's own list, so the caller must not delete it.
  return &*prefab;
}

void ItemsProcessor::UnlockCurrent() {
  if (_selectedSkinIndex < 0 || static_cast<std::size_t>(_selectedSkinIndex) >= Prefabs().size()) {
    Log::Error("{} offer: no item {} to unlock; nothing is granted", TypeName(),
               _selectedSkinIndex);
    return;
  }
  std::vector<bool> showed = GetMaskShowed();
  SetMaskShowed(_selectedSkinIndex, showed);
  // A full count makes the next GetSkinQueueIndex skip the repeat and draw anew.
  Stats::Instance().SetParam(Key(kShowedTimesSuffix), _skinShowAmount);
  // Ownership is read afresh from the store and written back with this item added, so the other
  // owned items are kept.
  std::vector<bool> owned = GetMask();
  SetMask(_selectedSkinIndex, owned);
  ApplyUnlockedSkin();
}

}  // namespace zv::AdditionalOffer
