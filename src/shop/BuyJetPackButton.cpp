/*
 * Fills a shop item card and passes its taps on. The data setters store the item's state and build
 * its model; UpdateButton then draws that state against the diamond balance and has to be called
 * again when either changes, as the setters leave lock, price and frame untouched. Update turns
 * the model root while the item is selected. A tap goes to a registered window, and a refusal
 * comes back as the Effect hint.
 */
#include "shop/BuyJetPackButton.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "fx/EffectProc.h"
#include "fx/FxScale.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "shop/WndShopMenu.h"
#include "shop/WndShopNewSkins.h"

namespace zv {

namespace {

// The local pose of each kind's model under the model root, in canvas units (a scale of 120
// draws a metre 120 reference pixels tall); the models face +z, the viewer looks along +z.
constexpr glm::vec3 kCharPosition{0.0f, -120.0f, 0.0f};
constexpr float kCharScale = 120.0f;
// Half a turn about y, so that the character's face and not its back is towards the viewer.
constexpr glm::vec3 kCharEuler{0.0f, 180.0f, 0.0f};
constexpr glm::vec3 kBikePosition{0.0f, -60.0f, 0.0f};
constexpr float kBikeScale = 110.0f;
constexpr glm::vec3 kBikeEuler{20.0f, 220.0f, 0.0f};
// A jetpack is 0.7 m tall: drawn larger, turned a little so both tanks read.
constexpr glm::vec3 kJetpackPosition{0.0f, -95.0f, 0.0f};
// At 260 units a metre, a 0.7 m jetpack is drawn 182 units tall.
constexpr float kJetpackScale = 260.0f;
constexpr glm::vec3 kJetpackEuler{10.0f, 25.0f, 0.0f};

void SetActive(const Ref<Object>& object, bool active) {
  if (object) object->SetActive(active);
}

void Tint(const Ref<Object>& object, const glm::vec4& color) {
  if (!object) return;
  if (auto* image = object->GetComponent<Image>()) image->color = color;
}

}  // namespace

void BuyJetPackButton::SetData(int itemNum, int price, bool isOpened, bool isSelected) {
  m_itemNum = itemNum;
  m_price = price;
  m_isOpened = isOpened;
  m_isButtonSelected = isSelected;
}

void BuyJetPackButton::ShowModel(const Template* model, glm::vec3 position, float scale,
                                 glm::vec3 euler) {
  // Skips the rebuild only while the same template is on show and its object is alive. A null
  // model falls through, so that the old one is removed.
  if (model && model == m_shownTemplate && m_item && !m_item->destroying()) return;
  if (m_item) scene().Destroy(*m_item);
  m_item.reset();
  // Cleared before the early return below; otherwise a card left without a model would still
  // report the old template as shown.
  m_shownTemplate = nullptr;
  if (!model || !m_itemRoot) return;
  Object& item = scene().Instantiate(*model, m_itemRoot.get());
  // The pose is local to the root, so the spin that Update puts on the root leaves it unchanged.
  item.transform().SetLocalPosition(position);
  item.transform().SetLocalScale(glm::vec3(scale));
  item.transform().SetLocalEulerAngles(euler);
  m_item = &item;
  m_shownTemplate = model;
}

void BuyJetPackButton::SetJetpackData(int jetpackNum, int price, const Template* jetpackMesh,
                                      bool isOpened, bool isSelected) {
  SetData(jetpackNum, price, isOpened, isSelected);
  ShowModel(jetpackMesh, kJetpackPosition, kJetpackScale, kJetpackEuler);
}

void BuyJetPackButton::SetCharData(int jetpackNum, int price, const Template* itemPrefab,
                                   bool isOpened, bool isSelected) {
  SetData(jetpackNum, price, isOpened, isSelected);
  ShowModel(itemPrefab, kCharPosition, kCharScale, kCharEuler);
}

void BuyJetPackButton::SetBikeData(int jetpackNum, int price, const Template* itemPrefab,
                                   bool isOpened, bool isSelected) {
  SetData(jetpackNum, price, isOpened, isSelected);
  ShowModel(itemPrefab, kBikePosition, kBikeScale, kBikeEuler);
}

void BuyJetPackButton::UpdateButton() {
  // An opened item counts as affordable whatever the balance: at price 50 with 20 diamonds, the
  // background gets the enabled tint if it is opened and the disabled one if not.
  const bool affordable = m_price <= Stats::Instance().Diamonds() || m_isOpened;
  Tint(m_lockedBack, affordable ? m_enanledColor : m_disabledColor);
  Tint(m_lockIcon, affordable ? kLockAffordable : kLockUnaffordable);
  // A price of 0 shows neither number nor diamond, yet the lock stays until the item is opened.
  if (!m_isOpened) {
    if (Text* label = m_txtPrice.get())
      label->text = m_price == 0 ? std::string() : std::to_string(m_price);
    SetActive(m_diamondIcon, m_price != 0);
  }
  SetActive(m_priceObj, !m_isOpened);
  SetActive(m_lockIcon, !m_isOpened);
  SetActive(m_lockedBack, !m_isOpened);
  SetActive(m_unlockedBack, m_isOpened);
  if (m_buttonFrame) m_buttonFrame->object().SetActive(m_isButtonSelected);
  // glm::quat takes w first, so this is the identity: a card that is no longer selected returns to
  // its resting pose.
  if (!m_isButtonSelected && m_itemRoot)
    m_itemRoot->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BuyJetPackButton::Update() {
  if (!m_isButtonSelected || !m_itemRoot) return;
  Transform& root = m_itemRoot->transform();
  const glm::quat step =
      glm::angleAxis(glm::radians(kSpinDegreesPerFrame), glm::vec3(0.0f, 1.0f, 0.0f));
  // The step counts frames, not seconds: a full turn takes 360 frames, which is 6 s at 60 frames a
  // second.
  root.SetLocalRotation(root.localRotation() * step);
}

void BuyJetPackButton::OnClickBuyJetPack() {
  WndShopMenu* shop = WndShopMenu::Registered();
  // Without a registered shop the tap does nothing; the hint plays only when OnClickItem returns
  // false.
  if (shop && !shop->OnClickItem(WndShopMenu::Kind::Jetpack, m_itemNum, m_price)) Effect();
}

void BuyJetPackButton::OnClickBuyCharSkin() {
  WndShopMenu* shop = WndShopMenu::Registered();
  if (shop && !shop->OnClickItem(WndShopMenu::Kind::Character, m_itemNum, m_price)) Effect();
}

void BuyJetPackButton::OnClickBuyBikeSkin() {
  WndShopMenu* shop = WndShopMenu::Registered();
  if (shop && !shop->OnClickItem(WndShopMenu::Kind::Bike, m_itemNum, m_price)) Effect();
}

void BuyJetPackButton::OnClickSetNewCharSkin() {
  WndShopNewSkins* skins = WndShopNewSkins::Registered();
  // The pack window is asked without a price. The hint still pulses a button of the shop window,
  // so it shows only if that one is registered too.
  if (skins && !skins->OnClickSkin(m_itemNum)) Effect();
}

void BuyJetPackButton::Effect() {
  const WndShopMenu* shop = WndShopMenu::Registered();
  Object* free = shop ? shop->m_bthFree.get() : nullptr;
  if (!free) return;
  EffectProc& fx = EffectProc::GetProc(*free);
  // Effects left from an earlier tap are cleared first, so quick taps restart the pulse rather
  // than pile up.
  fx.ClearEffects();
  // Each scaling starts from the value at which the one before ends, and the last returns to
  // kFreeButtonScale, so the button finishes at the size it started from.
  fx.Add<FxScale>(WndShopMenu::kFreeButtonScale, 1.8f, 0.1f, false);
  fx.Add<FxScale>(1.8f, 1.0f, 0.1f, false);
  fx.Add<FxScale>(1.0f, WndShopMenu::kFreeButtonScale, 0.1f, false);
}

}  // namespace zv
