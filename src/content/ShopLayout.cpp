#include "content/ShopLayout.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "content/CatalogueContent.h"
#include "content/DisplayModels.h"
#include "content/UiBuilder.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/ScrollRect.h"
#include "platform/Text.h"
#include "shop/BuyJetPackButton.h"
#include "shop/WndShopMenu.h"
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

constexpr vec4 kHeader{0.10f, 0.13f, 0.24f, 1.0f};
constexpr vec4 kPanel{0.13f, 0.16f, 0.27f, 1.0f};
constexpr vec4 kPill{0.0f, 0.0f, 0.0f, 0.4f};
constexpr vec4 kDiamondBlue{0.4f, 0.85f, 1.0f, 1.0f};
constexpr vec4 kTabIdle{0.20f, 0.26f, 0.45f, 1.0f};
constexpr vec4 kTabText{0.75f, 0.8f, 0.95f, 1.0f};
constexpr vec4 kFrameGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr vec4 kLockedCard{0.27f, 0.34f, 0.58f, 1.0f};
constexpr vec4 kUnaffordableCard{0.19f, 0.21f, 0.31f, 1.0f};
constexpr vec4 kOwnedCard{0.2f, 0.56f, 0.72f, 1.0f};
constexpr vec4 kLockDark{0.12f, 0.14f, 0.22f, 1.0f};
constexpr vec4 kVideoGreen{0.26f, 0.78f, 0.36f, 1.0f};

/// The header's height from the top edge, and the item panel's from the bottom edge.
constexpr float kHeaderHeight = 210.0f;
constexpr float kPanelHeight = 700.0f;
/// Item cards: three to a row.
constexpr int kColumns = 3;
constexpr vec2 kCard{320.0f, 470.0f};
constexpr float kCardGap = 24.0f;
constexpr float kViewTop = -150.0f;
constexpr vec2 kView{1040.0f, 620.0f};

/// Default prices in diamonds by item, where the designers' file gives none.
constexpr std::array kBuiltInJetpackPrices{0, 150, 400};
constexpr std::array kBuiltInCharacterPrices{0, 200, 500};
constexpr std::array kBuiltInBikePrices{0, 150, 350};
/// Price of an item beyond the end of every price list.
constexpr int kFallbackPrice = 500;

struct KindLayout {
  WndShopMenu::Kind kind;
  const char* tabName;
  const char* tabLabel;
  const char* pageName;
  const char* pricesKey;
  std::vector<int> builtInPrices;
  std::vector<std::optional<Template>> AssetsContainer::*models;
  void (BuyJetPackButton::*onClick)();
  std::vector<JetPacks> WndShopMenu::*list;
};

/// A designers' price list: whole numbers of diamonds, none negative.
std::optional<std::vector<int>> ReadPrices(const nlohmann::json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<int> prices;
  for (const auto& v : value) {
    if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000000) return std::nullopt;
    prices.push_back(v.get<int>());
  }
  return prices;
}

/// The prices of one kind: the catalogue file's list, or the built-in one.
std::vector<int> Prices(const std::optional<nlohmann::json>& file, const KindLayout& k) {
  if (!file) return k.builtInPrices;
  const auto it = file->find(k.pricesKey);
  if (it == file->end()) return k.builtInPrices;
  if (auto prices = ReadPrices(*it)) return *prices;
  Log::Warn("Catalogue {}: \"{}\" is not a list of whole, non-negative prices; using its built-in value",
            CataloguePath(), k.pricesKey);
  return k.builtInPrices;
}

/// Item i's price: its list entry, else the list's last one, else the fallback.
int PriceAt(const std::vector<int>& prices, std::size_t i) {
  if (i < prices.size()) return prices[i];
  return prices.empty() ? kFallbackPrice : prices.back();
}

/// A padlock on a round badge; the badge takes the tint.
Image& LockIcon(Object& card) {
  // Over the card's top right corner, clear of the name.
  Image& badge = Decor(card, "LockIcon", kCentre, {kCard.x * 0.5f - 22.0f, kCard.y * 0.5f - 22.0f},
                       {76.0f, 76.0f}, colors::kText, 38.0f);
  Object& b = badge.object();
  for (const float side : {-1.0f, 1.0f}) {
    Decor(b, "Shackle", kCentre, {11.0f * side, 10.0f}, {7.0f, 26.0f}, kLockDark, 3.0f);
  }
  Decor(b, "ShackleTop", kCentre, {0.0f, 22.0f}, {29.0f, 7.0f}, kLockDark, 3.0f);
  Decor(b, "Body", kCentre, {0.0f, -8.0f}, {40.0f, 30.0f}, kLockDark, 6.0f);
  Decor(b, "Keyhole", kCentre, {0.0f, -8.0f}, {8.0f, 12.0f}, colors::kText, 4.0f);
  return badge;
}

/// One item card: a tap target holding the selection frame, the locked and owned backgrounds,
/// the item's name, its model, the price with its diamond and the lock.
BuyJetPackButton& ItemCard(Object& content, const KindLayout& k, int index, vec2 position,
                           const std::string& itemName) {
  Image& hit = ui::Panel(content, "BtnItem" + std::to_string(index), kTop, position, kCard,
                         {1.0f, 1.0f, 1.0f, 0.0f}, 0.0f);
  Object& card = hit.object();
  Button& button = card.AddComponent<Button>();

  Image& frame = Decor(card, "Frame", kCentre, {0.0f, 0.0f}, kCard, kFrameGold, 40.0f);
  Image& locked = Decor(card, "LockedBack", kCentre, {0.0f, 0.0f}, kCard - 16.0f, kLockedCard, 34.0f);
  Image& owned = Decor(card, "UnlockedBack", kCentre, {0.0f, 0.0f}, kCard - 16.0f, kOwnedCard, 34.0f);
  // A lighter floor under the model.
  Decor(locked.object(), "Floor", kCentre, {0.0f, -70.0f}, {250.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 0.08f}, 30.0f);
  Decor(owned.object(), "Floor", kCentre, {0.0f, -70.0f}, {250.0f, 60.0f}, {1.0f, 1.0f, 1.0f, 0.14f}, 30.0f);
  Bold(owned.object(), "TxtOwned", kCentre, {0.0f, -170.0f}, {280.0f, 60.0f}, "OWNED", 40.0f);
  Bold(card, "TxtName", kCentre, {0.0f, 186.0f}, {250.0f, 56.0f}, itemName, 36.0f);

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
  owned.object().SetActive(false);
  ui::Bind(button, item, k.onClick);
  // The pulses of the window scale the card about its centre.
  card.AddComponent<EffectProc>();
  return item;
}

/// One tab's page: a scrolling view of the kind's cards, three to a row.
Object& Page(WndShopMenu& shop, Object& panel, const KindLayout& k, const std::vector<int>& prices) {
  RectTransform& view = ui::Element(panel, k.pageName, kTop, {0.0f, kViewTop}, kView);
  view.Place(kTop, {0.0f, kViewTop}, kView, {0.5f, 1.0f});
  const AssetsContainer* assets = AssetsContainer::Instance;
  const std::size_t count = assets ? (assets->*k.models).size() : 0;
  const std::size_t rows = (count + kColumns - 1) / kColumns;
  const float height = std::max(kView.y, static_cast<float>(rows) * (kCard.y + kCardGap) + kCardGap);
  RectTransform& content = ui::Element(view.object(), "Content", kTop, {0.0f, 0.0f}, {kView.x, height});
  content.Place(kTop, {0.0f, 0.0f}, {kView.x, height}, {0.5f, 1.0f});
  view.object().AddComponentWith<ScrollRect>([&](ScrollRect& s) { s.content = Ref<RectTransform>(&content); });

  std::vector<JetPacks>& list = shop.*k.list;
  for (std::size_t i = 0; i < count; ++i) {
    const int column = static_cast<int>(i % kColumns);
    const int row = static_cast<int>(i / kColumns);
    const vec2 at{(static_cast<float>(column) - 1.0f) * (kCard.x + kCardGap),
                  -kCardGap - kCard.y * 0.5f - static_cast<float>(row) * (kCard.y + kCardGap)};
    const auto& model = (assets->*k.models)[i];
    std::string name = model ? SkinNameOf(model->name) : std::string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    BuyJetPackButton& button = ItemCard(content.object(), k, static_cast<int>(i), at, name);
    list.push_back(JetPacks{Ref<BuyJetPackButton>(&button), PriceAt(prices, i)});
  }
  return view.object();
}

void BuildHeader(WndShopMenu& shop, UIProc& proc, Object& o) {
  RectTransform& header = ui::Element(o, "Header", kTop, {0.0f, 0.0f}, {1080.0f, kHeaderHeight});
  header.Place(kTop, {0.0f, 0.0f}, {1080.0f, kHeaderHeight}, {0.5f, 1.0f});
  Object& h = header.object();
  h.AddComponent<Image>().color = kHeader;

  Button& back = ui::MakeButton(h, "BtnBack", {0.0f, 0.5f}, {110.0f, -8.0f}, {150.0f, 120.0f}, "<",
                                colors::kButtonAlt, 72.0f);
  Ref<WndShopMenu> shopRef(&shop);
  Ref<UIProc> procRef(&proc);
  back.onClick.AddListener([shopRef, procRef] {
    if (shopRef) shopRef->Hide();
    if (procRef) procRef->ShowMainMenu(true);
  });

  Bold(h, "TxtTitle", kCentre, {0.0f, -8.0f}, {420.0f, 110.0f}, "SHOP", 84.0f);

  Image& pill = Decor(h, "Balance", {1.0f, 0.5f}, {-185.0f, -8.0f}, {300.0f, 104.0f}, kPill, 52.0f);
  Decor(pill.object(), "IconDiamond", {0.0f, 0.5f}, {56.0f, 0.0f}, {70.0f, 70.0f}, kDiamondBlue, 0.0f).picture =
      "diamond";
  Text& balance = Bold(pill.object(), "TxtDiamonds", kCentre, {34.0f, 0.0f}, {200.0f, 96.0f}, "X 0", 56.0f);
  shop.m_txtDiamonds = Ref<Text>(&balance);
}

/// The free-diamonds button at the right of the view of the rider, resting at scale 1.3.
void BuildFreeDiamonds(WndShopMenu& shop, Object& o) {
  Button& free = ui::MakeButton(o, "BtnFreeDiamonds", {1.0f, 1.0f}, {-150.0f, -kHeaderHeight - 130.0f},
                                {180.0f, 120.0f}, "", kVideoGreen);
  Object& f = free.object();
  f.transform().SetLocalScale(glm::vec3(WndShopMenu::kFreeButtonScale));
  // A video mark: a rounded screen with a play triangle.
  Image& screen = Decor(f, "IconVideo", kCentre, {-50.0f, 0.0f}, {56.0f, 44.0f}, colors::kText, 10.0f);
  ui::Label(screen.object(), "Play", kCentre, {3.0f, 0.0f}, {40.0f, 40.0f}, "\u25B6", 30.0f, kVideoGreen);
  Text& label = Bold(f, "TxtFreeDiamonds", kCentre, {28.0f, 0.0f}, {110.0f, 90.0f}, "+50", 50.0f);
  Image& caption = Decor(f, "Caption", kCentre, {0.0f, -76.0f}, {150.0f, 44.0f}, kPill, 22.0f);
  Image& gem = Decor(caption.object(), "IconDiamond", kCentre, {-46.0f, 0.0f}, {30.0f, 30.0f}, kDiamondBlue, 0.0f);
  gem.picture = "diamond";
  Bold(caption.object(), "TxtFree", kCentre, {14.0f, 0.0f}, {110.0f, 40.0f}, "FREE", 30.0f);
  f.AddComponent<EffectProc>();
  ui::Bind(free, shop, &WndShopMenu::onClickDiamondsRewarded);
  shop.m_bthFree = Ref<Object>(&f);
  shop.m_txtFreeDiamonds = Ref<Text>(&label);
}

}  // namespace

WndShopMenu& BuildShop(UIProc& proc, Object& root) {
  auto& shop = ui::MakeWindow<WndShopMenu>(root, "WndShopMenu", false);
  Object& o = shop.object();
  // Clear, but it takes every touch: the play area and the menu stay untouched behind the shop.
  o.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};

  BuildHeader(shop, proc, o);
  BuildFreeDiamonds(shop, o);

  RectTransform& panelRect = ui::Element(o, "ItemPanel", kBottom, {0.0f, 0.0f}, {1080.0f, kPanelHeight});
  panelRect.Place(kBottom, {0.0f, -40.0f}, {1080.0f, kPanelHeight + 40.0f}, {0.5f, 0.0f});
  Object& panel = panelRect.object();
  Image& panelImage = panel.AddComponent<Image>();
  panelImage.color = kPanel;
  panelImage.cornerRadius = 48.0f;

  const std::optional<nlohmann::json> file = ReadDesignerFile(CataloguePath(), "Catalogue");
  const std::vector<KindLayout> kinds = {
      {WndShopMenu::Kind::Jetpack, "BtnTabJetpacks", "JETPACKS", "PageJetpacks", "jetpackPrices",
       {kBuiltInJetpackPrices.begin(), kBuiltInJetpackPrices.end()}, &AssetsContainer::m_jetpackSkins,
       &BuyJetPackButton::OnClickBuyJetPack, &WndShopMenu::m_bntJetPacks},
      {WndShopMenu::Kind::Character, "BtnTabCharacters", "CHARACTERS", "PageCharacters", "characterPrices",
       {kBuiltInCharacterPrices.begin(), kBuiltInCharacterPrices.end()}, &AssetsContainer::m_charSkins,
       &BuyJetPackButton::OnClickBuyCharSkin, &WndShopMenu::m_bntCharSkins},
      {WndShopMenu::Kind::Bike, "BtnTabBikes", "BIKES", "PageBikes", "bikePrices",
       {kBuiltInBikePrices.begin(), kBuiltInBikePrices.end()}, &AssetsContainer::m_bikeSkins,
       &BuyJetPackButton::OnClickBuyBikeSkin, &WndShopMenu::m_bntBikeSkins},
  };

  std::vector<Ref<Object>> pages;
  std::vector<Ref<Image>> tabImages;
  std::vector<Ref<Text>> tabTexts;
  std::vector<Button*> tabs;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const float x = (static_cast<float>(k) - 1.0f) * 345.0f;
    Button& tab = ui::MakeButton(panel, kinds[k].tabName, kTop, {x, -80.0f}, {330.0f, 104.0f}, kinds[k].tabLabel,
                                 kTabIdle, 44.0f);
    tab.object().AddComponent<EffectProc>();
    tabs.push_back(&tab);
    tabImages.emplace_back(tab.object().GetComponent<Image>());
    tabTexts.emplace_back(tab.object().GetComponentInChildren<Text>(true));
    pages.emplace_back(&Page(shop, panel, kinds[k], Prices(file, kinds[k])));
  }
  // The tabs switch the pages themselves: the chosen tab lights up and its page shows.
  const auto select = [pages, tabImages, tabTexts](std::size_t chosen) {
    for (std::size_t k = 0; k < pages.size(); ++k) {
      const bool on = k == chosen;
      if (pages[k]) pages[k]->SetActive(on);
      if (tabImages[k]) tabImages[k]->color = on ? colors::kButton : kTabIdle;
      if (tabTexts[k]) tabTexts[k]->color = on ? colors::kText : kTabText;
    }
  };
  for (std::size_t k = 0; k < tabs.size(); ++k) {
    tabs[k]->onClick.AddListener([select, k] { select(k); });
  }
  select(0);
  shop.m_btnTab1 = Ref<Button>(tabs[0]);
  shop.m_btnTab2 = Ref<Button>(tabs[1]);
  shop.m_btnTab3 = Ref<Button>(tabs[2]);

  o.SetActive(false);
  proc.m_wndShop = Ref<WndShopMenu>(&shop);
  return shop;
}

}  // namespace zv
