/*
 * Connects the shared offer logic to the characters: the mask is read from and written to Stats,
 * the templates come from the asset container, and a granted character is stored and put on the
 * rig.
 */
#include "offers/ItemsSkinProcessor.h"

#include "player/SkinChange.h"
#include "progress/Stats.h"
#include "world/AssetsContainer.h"

namespace zv::AdditionalOffer {

std::string ItemsSkinProcessor::ShopMask() const { return Stats::Instance().CharShopMask(); }

void ItemsSkinProcessor::ShopMask(const std::string& mask) { Stats::Instance().CharShopMask(mask); }

const std::vector<std::optional<Template>>& ItemsSkinProcessor::Prefabs() const {
  // Lives for the whole program, because callers receive a reference to it.
  static const std::vector<std::optional<Template>> none;
  const AssetsContainer* assets = AssetsContainer::Instance;
  return assets ? assets->m_charSkins : none;
}

void ItemsSkinProcessor::ApplyUnlockedSkin() {
  // The stored choice is written whether or not a rig is there to show it.
  Stats::Instance().CharSkin(_selectedSkinIndex);
  if (SkinChange* rig = SkinChange::Instance) rig->SetCharSkin(_selectedSkinIndex);
}

}  // namespace zv::AdditionalOffer
