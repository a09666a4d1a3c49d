/*
 * Keeps the special skins pack fully owned by repairing the stored mask whenever it is read. The
 * catalogue's pack size sets the mask's length, SkinMask does the text work, and the methods
 * ending in Raw work on values passed in without writing the store.
 */
#include "shop/SkinsMenu.h"

#include "platform/core/Log.h"
#include "progress/Stats.h"
#include "shop/SkinMask.h"
#include "world/AssetsContainer.h"

namespace zv {

int SkinsMenu::NewSkinsCount() {
  if (const AssetsContainer* assets = AssetsContainer::Instance) {
    return static_cast<int>(assets->NewSkinsPrefabs().size());
  }
  return Stats::SpecialSkinsCount();
}

std::vector<bool> SkinsMenu::GetMaskNewSkins() {
  Stats& stats = Stats::Instance();
  const std::string stored = stats.NewSkinsShopMask();
  std::vector<bool> mask = GetMaskNewSkinsRaw(stored);
  // With four skins, a stored "101" parses with items 1 and 3 locked, so "1111" is stored. A
  // complete mask returns here without a write, as does the empty mask of an empty pack.
  if (SkinMask::Locked(mask).empty()) return mask;
  mask.assign(mask.size(), true);
  const std::string owned = SkinMask::Build(mask);
  Log::Info("special skins mask \"{}\" lacks skins of the player's pack: stored as \"{}\"", stored,
            owned);
  stats.NewSkinsShopMask(owned);
  return mask;
}

std::vector<bool> SkinsMenu::GetMaskNewSkinsRaw(const std::string& mask) {
  return SkinMask::Parse(mask, NewSkinsCount());
}

void SkinsMenu::SetMaskNewSkins(int skinToOpen, std::vector<bool>& shopMask) {
  Stats::Instance().NewSkinsShopMask(SetMaskNewSkinsRaw(skinToOpen, shopMask));
}

std::string SkinsMenu::SetMaskNewSkinsRaw(int skinToOpen, std::vector<bool>& shopMask) {
  return SkinMask::Own(shopMask, skinToOpen);
}

std::vector<int> SkinsMenu::GetLockedNewSkinsIndex() {
  return GetLockedNewSkinsIndexRaw(GetMaskNewSkins());
}

std::vector<int> SkinsMenu::GetLockedNewSkinsIndexRaw(const std::vector<bool>& shopMask) {
  return SkinMask::Locked(shopMask);
}

bool SkinsMenu::HasLocked() { return !GetLockedNewSkinsIndex().empty(); }

}  // namespace zv
