#include "content/SpecialSkinsLayout.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "content/DisplayModels.h"
#include "content/UiBuilder.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/ScrollRect.h"
#include "platform/Text.h"
#include "shop/BuyJetPackButton.h"
#include "shop/WndShopNewSkins.h"
#include "ui/EffectProc.h"
#include "ui/UIProc.h"
#include "world/AssetsContainer.h"

namespace zv {

namespace {

using glm::vec2;
using glm::vec4;
namespace colors = ui::colors;
using namespace ui::anchors;
using ui::Bold;
using ui::Decor;

// The shop's look: its header, panel, cards and pills.
constexpr vec4 kHeader{0.10f, 0.13f, 0.24f, 1.0f};
constexpr vec4 kPanel{0.13f, 0.16f, 0.27f, 1.0f};
constexpr vec4 kPill{0.0f, 0.0f, 0.0f, 0.4f};
constexpr vec4 kDiamondBlue{0.4f, 0.85f, 1.0f, 1.0f};
constexpr vec4 kFrameGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr vec4 kLockedCard{0.27f, 0.34f, 0.58f, 1.0f};
constexpr vec4 kUnaffordableCard{0.19f, 0.21f, 0.31f, 1.0f};
constexpr vec4 kLockDark{0.12f, 0.14f, 0.22f, 1.0f};
// The pack's own colours: the purple of its menu button.
constexpr vec4 kPackCard{0.47f, 0.30f, 0.72f, 1.0f};
constexpr vec4 kPackRibbon{0.62f, 0.36f, 0.92f, 1.0f};

constexpr float kHeaderHeight = 210.0f;
constexpr float kPanelHeight = 700.0f;
constexpr int kColumns = 3;
constexpr vec2 kCard{320.0f, 470.0f};
constexpr float kCardGap = 24.0f;
constexpr float kViewTop = -110.0f;
constexpr vec2 kView{1040.0f, 660.0f};

Image& LockIcon(Object& card) {
  Image& badge = Decor(card, "LockIcon", kCentre, {kCard.x * 0.5f - 22.0f, kCard.y * 0.5f - 22.0f},
                       {76.0f, 76.0f}, colors::kText, 38.0f);
  Object& b = badge.object();
  for (const float side : {-1.0f, 1.0f}) {
    Decor(b, "Shackle", kCentre, {11.0f * side, 10.0f}, {7.0f, 26.0f}, kLockDark, 3.0f);
  }
  Decor(b, "ShackleTop", kCentre, {0.0f, 22.0f}, {29.0f, 7.0f}, kLockDark, 3.0f);
  Decor(b, "Body", kCentre, {0.0f, -8.0f}, {40.0f, 30.0f}, kLockDark, 6.0f);
  return badge;
}

/// One special skin's card, built like the shop's: frame, backgrounds, name, model, price and lock.
BuyJetPackButton& SkinCard(Object& content, int index, vec2 position, const std::string& skinName) {
  Image& hit = ui::Panel(content, "BtnSkin" + std::to_string(index), kTop, position, kCard,
                         {1.0f, 1.0f, 1.0f, 0.0f}, 0.0f);
  Object& card = hit.object();
  Button& button = card.AddComponent<Button>();

  Image& frame = Decor(card, "Frame", kCentre, {0.0f, 0.0f}, kCard, kFrameGold, 40.0f);
  Image& locked = Decor(card, "LockedBack", kCentre, {0.0f, 0.0f}, kCard - 16.0f, kLockedCard, 34.0f);
  Image& owned = Decor(card, "UnlockedBack", kCentre, {0.0f, 0.0f}, kCard - 16.0f, kPackCard, 34.0f);
  Decor(locked.object(), "Floor", kCentre, {0.0f, -70.0f}, {250.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 0.08f}, 30.0f);
  Decor(owned.object(), "Floor", kCentre, {0.0f, -70.0f}, {250.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 0.14f}, 30.0f);
  Bold(owned.object(), "TxtOwned", kCentre, {0.0f, -170.0f}, {280.0f, 60.0f}, "WEAR", 40.0f);
  Bold(card, "TxtName", kCentre, {0.0f, 186.0f}, {250.0f, 56.0f}, skinName, 36.0f);

  RectTransform& slot = ui::Element(card, "Model", kCentre, {0.0f, 10.0f}, {260.0f, 260.0f});
  Object& root = card.scene().CreateObject("ItemRoot", &slot.object());

  Image& price = Decor(card, "Price", kCentre, {0.0f, -170.0f}, {220.0f, 78.0f}, kPill, 39.0f);
  Image& diamond = Decor(price.object(), "IconDiamond", kCentre, {-62.0f, 0.0f}, {54.0f, 54.0f}, kDiamondBlue, 0.0f);
  diamond.picture = "diamond";
  Text& txtPrice = Bold(price.object(), "TxtPrice", kCentre, {22.0f, 0.0f}, {150.0f, 70.0f}, "", 48.0f);
  Image& lock = LockIcon(card);

  auto& item = card.AddComponentWith<BuyJetPackButton>([&](BuyJetPackButton& b) {
    b.m_itemNum = index;
    b.m_txtPrice = Ref<Text>(&txtPrice);
    b.m_itemRoot = Ref<Object>(&root);
    b.m_button = Ref<Button>(&button);
    b.m_buttonFrame = Ref<Image>(&frame);
    b.m_priceObj = Ref<Object>(&price.object());
    b.m_lockIcon = Ref<Object>(&lock.object());
    b.m_lockedBack = Ref<Object>(&locked.object());
    b.m_unlockedBack = Ref<Object>(&owned.object());
    b.m_diamondIcon = Ref<Object>(&diamond.object());
    b.m_enanledColor = kLockedCard;
    b.m_disabledColor = kUnaffordableCard;
  });
  frame.object().SetActive(false);
  locked.object().SetActive(false);
  price.object().SetActive(false);
  lock.object().SetActive(false);
  ui::Bind(button, item, &BuyJetPackButton::OnClickSetNewCharSkin);
  card.AddComponent<EffectProc>();
  return item;
}

void BuildHeader(WndShopNewSkins& skins, UIProc& proc, Object& o) {
  RectTransform& header = ui::Element(o, "Header", kTop, {0.0f, 0.0f}, {1080.0f, kHeaderHeight});
  header.Place(kTop, {0.0f, 0.0f}, {1080.0f, kHeaderHeight}, {0.5f, 1.0f});
  Object& h = header.object();
  h.AddComponent<Image>().color = kHeader;

  Button& back = ui::MakeButton(h, "BtnBack", {0.0f, 0.5f}, {110.0f, -8.0f}, {150.0f, 120.0f}, "<",
                                colors::kButtonAlt, 72.0f);
  Ref<WndShopNewSkins> skinsRef(&skins);
  Ref<UIProc> procRef(&proc);
  back.onClick.AddListener([skinsRef, procRef] {
    if (skinsRef) skinsRef->Hide();
    if (procRef) procRef->ShowMainMenu(true);
  });
  Bold(h, "TxtTitle", kCentre, {0.0f, -8.0f}, {560.0f, 110.0f}, "SPECIAL SKINS", 76.0f);
}

/// The scrolling grid of the pack's cards, three to a row.
void BuildPage(WndShopNewSkins& skins, Object& panel) {
  RectTransform& view = ui::Element(panel, "PageSkins", kTop, {0.0f, kViewTop}, kView);
  view.Place(kTop, {0.0f, kViewTop}, kView, {0.5f, 1.0f});
  const AssetsContainer* assets = AssetsContainer::Instance;
  const std::size_t count = assets ? assets->NewSkinsPrefabs().size() : 0;
  const std::size_t rows = (count + kColumns - 1) / kColumns;
  const float height = std::max(kView.y, static_cast<float>(rows) * (kCard.y + kCardGap) + kCardGap);
  RectTransform& content = ui::Element(view.object(), "Content", kTop, {0.0f, 0.0f}, {kView.x, height});
  content.Place(kTop, {0.0f, 0.0f}, {kView.x, height}, {0.5f, 1.0f});
  view.object().AddComponentWith<ScrollRect>([&](ScrollRect& s) { s.content = Ref<RectTransform>(&content); });

  for (std::size_t i = 0; i < count; ++i) {
    const int column = static_cast<int>(i % kColumns);
    const int row = static_cast<int>(i / kColumns);
    const vec2 at{(static_cast<float>(column) - 1.0f) * (kCard.x + kCardGap),
                  -kCardGap - kCard.y * 0.5f - static_cast<float>(row) * (kCard.y + kCardGap)};
    const auto& model = assets->NewSkinsPrefabs()[i];
    std::string name = model ? SkinNameOf(model->name) : std::string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    BuyJetPackButton& button = SkinCard(content.object(), static_cast<int>(i), at, name);
    skins.m_bntSkins.push_back(JetPacks{Ref<BuyJetPackButton>(&button), 0});
  }
}

}  // namespace

void BuildSpecialSkins(UIProc& proc, Object& root) {
  auto& skins = ui::MakeWindow<WndShopNewSkins>(root, "WndShopNewSkins", false);
  Object& o = skins.object();
  // Clear, but it takes every touch: the play area and the menu stay untouched behind the pack.
  o.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};

  BuildHeader(skins, proc, o);

  RectTransform& panelRect = ui::Element(o, "ItemPanel", kBottom, {0.0f, 0.0f}, {1080.0f, kPanelHeight});
  panelRect.Place(kBottom, {0.0f, -40.0f}, {1080.0f, kPanelHeight + 40.0f}, {0.5f, 0.0f});
  Object& panel = panelRect.object();
  Image& panelImage = panel.AddComponent<Image>();
  panelImage.color = kPanel;
  panelImage.cornerRadius = 48.0f;
  // A ribbon over the panel's top edge names the pack as the player's own.
  Image& ribbon = Decor(panel, "Ribbon", kTop, {0.0f, -8.0f}, {620.0f, 76.0f}, kPackRibbon, 38.0f);
  Bold(ribbon.object(), "TxtPack", kCentre, {0.0f, 0.0f}, {600.0f, 70.0f}, "YOUR PACK: TAP TO WEAR", 40.0f);
  BuildPage(skins, panel);

  o.SetActive(false);
  proc.m_wndShopNewSkins = Ref<WndShopNewSkins>(&skins);
}

}  // namespace zv
