#pragma once

#include "offers/ItemsProcessor.h"

namespace zv::AdditionalOffer {

/// The additional offer's jetpacks: the ownership mask of the shop's jetpacks, the catalogue's
/// `m_jetpackPrefabs`, and the granted item becomes the stored `JetpackSkin` and is worn.
class ItemsJetpackProcessor : public ItemsProcessor {
 public:
  std::string ShopMask() const override;
  void ShopMask(const std::string& mask) override;
  const std::vector<std::optional<Template>>& Prefabs() const override;
  ItemType Type() const override { return ItemType::Jetpack; }
  glm::vec3 Offset() const override { return {0.0f, 100.0f, 0.0f}; }
  void ApplyUnlockedSkin() override;
};

}  // namespace zv::AdditionalOffer
