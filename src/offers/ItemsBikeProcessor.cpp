/*
 * Connects the shared offer logic to the bikes: the mask is read from and written to Stats, the
 * templates come from the asset container, and a granted bike is stored and put on the rig.
 */
#include "offers/ItemsBikeProcessor.h"

#include "player/SkinChange.h"
#include "progress/Stats.h"
#include "world/AssetsContainer.h"

namespace zv::AdditionalOffer {

std::string ItemsBikeProcessor::ShopMask() const { return Stats::Instance().BikeShopMask(); }

void ItemsBikeProcessor::ShopMask(const std::string& mask) { Stats::Instance().BikeShopMask(mask); }

const std::vector<std::optional<Template>>& ItemsBikeProcessor::Prefabs() const {
  // The method returns a reference, so the empty list must outlive the call.
  static const std::vector<std::optional<Template>> none;
  const AssetsContainer* assets = AssetsContainer::Instance;
  return assets ? assets->m_bikeSkins : none;
}

void ItemsBikeProcessor::ApplyUnlockedSkin() {
  // The choice is stored first, so it is kept even when no rig exists to wear it.
  Stats::Instance().BikeSkin(_selectedSkinIndex);
  if (SkinChange* rig = SkinChange::Instance) rig->SetBikeSkin(_selectedSkinIndex);
}

}  // namespace zv::AdditionalOffer
