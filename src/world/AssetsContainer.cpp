/*
 * Resolves hat numbers against the one registered catalogue; the pointers it hands out point into
 * that catalogue's vectors, so resizing those or destroying the catalogue invalidates them.
 */
#include "world/AssetsContainer.h"

#include <cstddef>

namespace zv {

AssetsContainer* AssetsContainer::Instance = nullptr;

AssetsContainer::AssetsContainer() { Instance = this; }

AssetsContainer::~AssetsContainer() {
  if (Instance == this) Instance = nullptr;
}

const HatSkin* AssetsContainer::FindHat(int hatNum) {
  const AssetsContainer* assets = Instance;
  if (!assets) return nullptr;
  if (hatNum >= 0) {
    const auto i = static_cast<std::size_t>(hatNum);
    return i < assets->m_hatSkins.size() ? &assets->m_hatSkins[i] : nullptr;
  }
  // Number -1 gives entry 0 and -3 gives entry 2; adding before negating keeps even the lowest int
  // from overflowing.
  const auto i = static_cast<std::size_t>(-(hatNum + 1));
  return i < assets->m_hatSkinsVip.size() ? &assets->m_hatSkinsVip[i] : nullptr;
}

const Template* AssetsContainer::HatTemplate(int hatNum) {
  const HatSkin* hat = FindHat(hatNum);
  return hat && hat->hatPrefab ? &*hat->hatPrefab : nullptr;
}

}  // namespace zv
