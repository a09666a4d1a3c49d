#pragma once

#include "offers/ItemsProcessor.h"

namespace zv::AdditionalOffer {

/// The additional offer's bikes: the ownership mask of the shop's bikes, the catalogue's
/// `m_bikeSkins`, and the granted item becomes the stored `BikeSkin` and is worn.
class ItemsBikeProcessor : public ItemsProcessor {
 public:
  std::string ShopMask() const override;
  void ShopMask(const std::string& mask) override;
  const std::vector<std::optional<Template>>& Prefabs() const override;
  ItemType Type() const override { return ItemType::Bike; }
  glm::vec3 Offset() const override { return {0.0f, 50.0f, 0.0f}; }
  void ApplyUnlockedSkin() override;
};

}  // namespace zv::AdditionalOffer
