#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "offers/ItemType.h"
#include "platform/core/Scene.h"

namespace zv::AdditionalOffer {

/// Picks which locked item of one kind the additional offer presents and grants it. Each chosen
/// item is presented on two consecutive offers before another is drawn; later draws avoid items
/// already presented until every locked one has been. The offer state of a kind lives in the store
/// under its type name followed by "_showed" (a mask of the items presented), "_showed_times" (how
/// often the current item has been) and "_showed_last" (the current item).
class ItemsProcessor {
 public:
  /// Consecutive offers that present the same item.
  static constexpr int kSkinShowAmount = 2;
  static constexpr const char* kShowedSuffix = "_showed";
  static constexpr const char* kShowedTimesSuffix = "_showed_times";
  static constexpr const char* kShowedLastSuffix = "_showed_last";

  virtual ~ItemsProcessor() = default;

  /// A new processor for `type`; null, with the error logged, for a value outside ItemType.
  static std::unique_ptr<ItemsProcessor> GenerateProcessor(ItemType type);

  /// The kind's stored ownership mask.
  virtual std::string ShopMask() const = 0;
  virtual void ShopMask(const std::string& mask) = 0;
  /// The kind's templates in the catalogue, one per item; empty without a catalogue.
  virtual const std::vector<std::optional<Template>>& Prefabs() const = 0;
  virtual ItemType Type() const = 0;
  /// Extra local position of the presented item, in canvas units.
  virtual glm::vec3 Offset() const { return glm::vec3(0.0f); }
  /// Local rotation (Euler degrees) of the pedestal that carries the item.
  virtual glm::vec3 RotationOffset() const { return {-30.0f, 0.0f, 0.0f}; }
  /// Item 0 is always written as owned: every player has it from the start.
  virtual bool IgnoreFirst() const { return true; }
  /// Makes the selected item the kind's current one in the store and on the rider.
  virtual void ApplyUnlockedSkin() = 0;

  /// The value's name: "Jetpack", "Skin" or "Bike".
  std::string TypeName() const;

  /// One flag per template, true where `mask` has a "1".
  std::vector<bool> GetMaskRaw(const std::string& mask) const;
  /// Marks `skinToOpen` in `mask` (the caller's array changes; an index outside it is logged and
  /// ignored) and writes one character per flag; item 0 reads "1" when IgnoreFirst.
  std::string ToMaskRaw(int skinToOpen, std::vector<bool>& mask) const;
  /// The indices whose flag is false, ascending.
  static std::vector<int> GetLockedIndicesRaw(const std::vector<bool>& mask);

  std::vector<bool> GetMask() const;
  std::vector<bool> GetMaskShowed() const;
  void SetMask(int skinToOpen, std::vector<bool>& mask);
  void SetMaskShowed(int skinToOpen, std::vector<bool>& mask);
  /// Whether some item of the kind is not owned.
  bool HasLocked() const;
  /// Whether some item has not been presented since the last reset.
  bool HasLockedShowed() const;

  /// A locked item drawn uniformly; -1 when every item is owned.
  int GetRandomSkinIndex() const;
  /// A locked item not presented since the last reset, drawn uniformly; -1 when there is none.
  int GetRandomSkinShowedIndex() const;
  /// Chooses the item to present and advances the offer state; returns 0.
  int GetSkinQueueIndex();
  /// GetSkinQueueIndex, then the chosen item's template; null when there is nothing to present
  /// or the item has no model.
  const Template* GetNext();
  /// Grants the selected item: owned, marked presented, made current and worn; the next offer of
  /// the kind draws another item.
  void UnlockCurrent();

  /// The item currently presented, -1 before the first choice.
  int SelectedSkinIndex() const { return _selectedSkinIndex; }

 protected:
  int _selectedSkinIndex = -1;
  int _skinShowAmount = kSkinShowAmount;

 private:
  std::string Key(const char* suffix) const;
  /// A uniformly drawn element of `indices`; -1 when empty.
  static int Draw(const std::vector<int>& indices);
};

}  // namespace zv::AdditionalOffer
