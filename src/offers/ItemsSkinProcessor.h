#pragma once

#include "offers/ItemsProcessor.h"

namespace zv::AdditionalOffer {

/// The additional offer's characters: the ownership mask of the shop's characters, the catalogue's
/// `m_charSkins`, and the granted item becomes the stored `CharSkin` and is worn.
class ItemsSkinProcessor : public ItemsProcessor {
 public:
  std::string ShopMask() const override;
  void ShopMask(const std::string& mask) override;
  const std::vector<std::optional<Template>>& Prefabs() const override;
  ItemType Type() const override { return ItemType::Skin; }
  glm::vec3 RotationOffset() const override { return {0.0f, 0.0f, 0.0f}; }
  void ApplyUnlockedSkin() override;
};

}  // namespace zv::AdditionalOffer
