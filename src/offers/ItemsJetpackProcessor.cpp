/*
 * Connects the shared offer logic to the jetpacks: the mask is read from and written to Stats, the
 * templates come from the asset container, and a granted jetpack is stored and put on the rig.
 */
#include "offers/ItemsJetpackProcessor.h"

#include "player/SkinChange.h"
#include "progress/Stats.h"
#include "world/AssetsContainer.h"

namespace zv::AdditionalOffer {

std::string ItemsJetpackProcessor::ShopMask() const { return Stats::Instance().JetpackShopMask(); }

void ItemsJetpackProcessor::ShopMask(const std::string& mask) {
  Stats::Instance().JetpackShopMask(mask);
}

const std::vector<std::optional<Template>>& ItemsJetpackProcessor::Prefabs() const {
  // Static because a reference to it is returned when there is no container.
  static const std::vector<std::optional<Template>> none;
  const AssetsContainer* assets = AssetsContainer::Instance;
  return assets ? assets->m_jetpackPrefabs : none;
}

void ItemsJetpackProcessor::ApplyUnlockedSkin() {
  // Storing does not depend on the rig, which may be absent; only the visible change does.
  Stats::Instance().JetpackSkin(_selectedSkinIndex);
  if (SkinChange* rig = SkinChange::Instance) rig->SetJetPack(_selectedSkinIndex);
}

}  // namespace zv::AdditionalOffer
