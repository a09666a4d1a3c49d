#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace zv {

class Button;
class Image;
class Object;
class Text;

/// One item button of the shop: shows the item's model, price, lock and backgrounds as owned,
/// affordable or not, frames and spins the item in use, and buys or selects the item on a tap.
/// One component type serves jetpacks, characters and bikes.
class BuyJetPackButton : public Component {
 public:
  /// Degrees the selected item's model turns about its vertical axis every frame.
  static constexpr float kSpinDegreesPerFrame = 1.0f;
  /// Tint of the lock icon over an item that can be had now, and over one that cannot.
  static constexpr glm::vec4 kLockAffordable{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr glm::vec4 kLockUnaffordable{1.0f, 1.0f, 1.0f, 1.0f};

  int m_itemNum = 0;
  /// Current price in diamonds.
  int m_price = 0;
  Ref<Text> m_txtPrice;
  /// The displayed model, instantiated under `m_itemRoot`.
  Ref<Object> m_item;
  /// Parent of the model (an object without a rectangle under the card): spins while selected.
  Ref<Object> m_itemRoot;
  Ref<Button> m_button;
  Ref<Image> m_buttonFrame;
  Ref<Object> m_priceObj;
  Ref<Object> m_lockIcon;
  Ref<Object> m_lockedBack;
  Ref<Object> m_unlockedBack;
  Ref<Object> m_diamondIcon;
  /// Tint of the locked background when the item is affordable or owned, and when it is not.
  glm::vec4 m_enanledColor{1.0f};
  glm::vec4 m_disabledColor{0.55f, 0.55f, 0.6f, 1.0f};
  bool m_isOpened = false;
  bool m_isButtonSelected = false;

  /// Fill the button; a null model (an unconfigured item) shows none.
  void SetJetpackData(int jetpackNum, int price, const Template* jetpackMesh, bool isOpened,
                      bool isSelected);
  void SetCharData(int jetpackNum, int price, const Template* itemPrefab, bool isOpened,
                   bool isSelected);
  void SetBikeData(int jetpackNum, int price, const Template* itemPrefab, bool isOpened,
                   bool isSelected);

  /// Redraws the tints, price, lock, backgrounds and frame for the current state and balance.
  void UpdateButton();

  // Tap handlers of the three kinds, reached through the registered shop window.
  void OnClickBuyJetPack();
  void OnClickBuyCharSkin();
  void OnClickBuyBikeSkin();
  /// A special skin of the pack, reached through the registered pack window: an owned one is put
  /// on the rider, a locked one plays the cannot-afford hint.
  void OnClickSetNewCharSkin();
  /// The cannot-afford hint: the shop's free-diamonds button pulses.
  void Effect();

  void Update() override;

  /// The template the model was last built from (null: none shown).
  const Template* shownTemplate() const { return m_shownTemplate; }

 private:
  void SetData(int itemNum, int price, bool isOpened, bool isSelected);
  /// Builds `model` under the model root with the given local pose, unless it is already shown.
  void ShowModel(const Template* model, glm::vec3 position, float scale, glm::vec3 euler);

  const Template* m_shownTemplate = nullptr;
};

}  // namespace zv
