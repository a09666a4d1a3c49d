/*
 * Assembles the skins shop from the shoplook building blocks: a header, the free-diamonds button,
 * then a panel with a row of tabs and one page of cards per kind. A table of KindLayout rows
 * drives the panel. Each row names by member pointer the catalogue arrays to read, the click
 * handler to bind and the window's list to fill, so one page function serves every kind. BuildShop
 * deactivates the window and hands it to the UIProc last, once its children, bindings and first
 * tab choice are in place.
 */
#include "content/ShopLayout.h"

#include <optional>
#include <string>
#include <vector>

#include "content/ShopLook.h"
#include "content/UiBuilder.h"
#include "fx/EffectProc.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shop/BuyJetPackButton.h"
#include "shop/WndShopMenu.h"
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
using namespace shoplook;

// Colours of a tab that is not chosen; select in BuildShop swaps them for kButton and kText on the
// chosen one.
constexpr vec4 kTabIdle{0.20f, 0.26f, 0.45f, 1.0f};
constexpr vec4 kTabText{0.75f, 0.8f, 0.95f, 1.0f};

// CardPage places the view by its top edge, so a page runs from 150 to 770 below the panel's top.
constexpr float kViewTop = -150.0f;
constexpr vec2 kView{1040.0f, 620.0f};

/// Price of an item beyond the end of every price list.
constexpr int kFallbackPrice = 500;

// What differs from tab to tab. The catalogue members are pointers to members, so the table can be
// built even when no AssetsContainer exists. prices and models are matched by index.
struct KindLayout {
  WndShopMenu::Kind kind;
  const char* tabName;
  const char* tabLabel;
  const char* pageName;
  std::vector<int> AssetsContainer::*prices;
  std::vector<std::optional<Template>> AssetsContainer::*models;
  void (BuyJetPackButton::*onClick)();
  std::vector<JetPacks> WndShopMenu::*list;
};

/// Item i's price: its list entry, else the list's last one, else the fallback.
int PriceAt(const std::vector<int>& prices, std::size_t i) {
  // With prices {100, 250}, item 1 costs 250 and so does item 7; with an empty list every item
  // costs 500. The empty test has to come before back(), which is undefined on an empty vector.
  if (i < prices.size()) return prices[i];
  return prices.empty() ? kFallbackPrice : prices.back();
}

/// One tab's page: a scrolling view of the kind's cards, three to a row.
Object& Page(WndShopMenu& shop, Object& panel, const KindLayout& k) {
  // Without a catalogue the count is 0, so the card callback below never runs; that is why it can
  // use assets without a check of its own.
  const AssetsContainer* assets = AssetsContainer::Instance;
  const std::size_t count = assets ? (assets->*k.models).size() : 0;
  const std::vector<int> prices = assets ? assets->*k.prices : std::vector<int>();
  std::vector<JetPacks>& list = shop.*k.list;
  // The callback captures locals by reference. That holds because CardPage calls it during the
  // build and does not keep it.
  return shoplook::CardPage(
      panel, k.pageName, kViewTop, kView, count, [&](Object& content, std::size_t i, vec2 at) {
        // The same i names the card, becomes its item number and picks its model and price, so all
        // four must stay in step.
        BuyJetPackButton& item =
            shoplook::ItemCard(content, "BtnItem" + std::to_string(i), static_cast<int>(i), at,
                               shoplook::CardName((assets->*k.models)[i]), "OWNED", kOwnedCard);
        // ItemCard has already set m_button, so it can be dereferenced here. The handler runs on
        // the card's own component, which knows its item number.
        ui::Bind(*item.m_button, item, k.onClick);
        list.push_back(JetPacks{Ref<BuyJetPackButton>(&item), PriceAt(prices, i)});
      });
}

void BuildHeader(WndShopMenu& shop, UIProc& proc) {
  Object& h = shoplook::Header(shop, proc, "SHOP", 420.0f, 84.0f);
  // A corner radius of 52, half the height of 104, gives the pill fully round ends.
  Image& pill = Decor(h, "Balance", {1.0f, 0.5f}, {-185.0f, -8.0f}, {300.0f, 104.0f}, kPill, 52.0f);
  Decor(pill.object(), "IconDiamond", {0.0f, 0.5f}, {56.0f, 0.0f}, {70.0f, 70.0f}, kDiamondBlue,
        0.0f)
      .picture = "diamond";
  Text& balance =
      Bold(pill.object(), "TxtDiamonds", kCentre, {46.0f, 0.0f}, {184.0f, 96.0f}, "× 0", 56.0f);
  balance.minFontSize = 22.0f;  // room for ten digits
  shop.m_txtDiamonds = Ref<Text>(&balance);
}

/// The free-diamonds button at the right of the view of the rider, resting at scale 1.3.
void BuildFreeDiamonds(WndShopMenu& shop, Object& o) {
  // The offset counts from the header's lower edge, so the button moves along when kHeaderHeight
  // changes.
  Button& free =
      ui::MakeButton(o, "BtnFreeDiamonds", {1.0f, 1.0f}, {-150.0f, -kHeaderHeight - 130.0f},
                     {180.0f, 120.0f}, "", kVideoGreen);
  Object& f = free.object();
  // The scale applies to the children too: at 1.3 the 180 by 120 button shows as 234 by 156.
  f.transform().SetLocalScale(glm::vec3(WndShopMenu::kFreeButtonScale));
  // A video mark: a rounded screen with a play triangle.
  Image& screen =
      Decor(f, "IconVideo", kCentre, {-50.0f, 0.0f}, {56.0f, 44.0f}, colors::kText, 10.0f);
  ui::Label(screen.object(), "Play", kCentre, {3.0f, 0.0f}, {40.0f, 40.0f}, "\u25B6", 30.0f,
            kVideoGreen);
  Text& label = Bold(f, "TxtFreeDiamonds", kCentre, {28.0f, 0.0f}, {110.0f, 90.0f}, "+50", 50.0f);
  Image& caption = Decor(f, "Caption", kCentre, {0.0f, -76.0f}, {150.0f, 44.0f}, kPill, 22.0f);
  Image& gem = Decor(caption.object(), "IconDiamond", kCentre, {-46.0f, 0.0f}, {30.0f, 30.0f},
                     kDiamondBlue, 0.0f);
  gem.picture = "diamond";
  Bold(caption.object(), "TxtFree", kCentre, {22.0f, 0.0f}, {100.0f, 40.0f}, "FREE", 30.0f);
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

  BuildHeader(shop, proc);
  BuildFreeDiamonds(shop, o);

  Object& panel = shoplook::ItemPanel(o);

  // Row order is the tabs' order from left to right and the index select takes. The x formula and
  // the three m_btnTab fields below rely on there being three rows.
  const std::vector<KindLayout> kinds = {
      {WndShopMenu::Kind::Jetpack, "BtnTabJetpacks", "JETPACKS", "PageJetpacks",
       &AssetsContainer::m_jetpackPrices, &AssetsContainer::m_jetpackSkins,
       &BuyJetPackButton::OnClickBuyJetPack, &WndShopMenu::m_bntJetPacks},
      {WndShopMenu::Kind::Character, "BtnTabCharacters", "CHARACTERS", "PageCharacters",
       &AssetsContainer::m_charPrices, &AssetsContainer::m_charSkins,
       &BuyJetPackButton::OnClickBuyCharSkin, &WndShopMenu::m_bntCharSkins},
      {WndShopMenu::Kind::Bike, "BtnTabBikes", "BIKES", "PageBikes", &AssetsContainer::m_bikePrices,
       &AssetsContainer::m_bikeSkins, &BuyJetPackButton::OnClickBuyBikeSkin,
       &WndShopMenu::m_bntBikeSkins},
  };

  // Filled in step, one entry per kind. The first three are copied into listeners that outlive
  // this function, hence Refs; tabs is used only within it, so plain pointers do.
  std::vector<Ref<Object>> pages;
  std::vector<Ref<Image>> tabImages;
  std::vector<Ref<Text>> tabTexts;
  std::vector<Button*> tabs;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    // Gives -345, 0 and 345; with tabs 330 wide that leaves 15 between neighbours.
    const float x = (static_cast<float>(k) - 1.0f) * 345.0f;
    Button& tab = ui::MakeButton(panel, kinds[k].tabName, kTop, {x, -80.0f}, {330.0f, 104.0f},
                                 kinds[k].tabLabel, kTabIdle, 44.0f);
    tab.object().AddComponent<EffectProc>();
    tabs.push_back(&tab);
    tabImages.emplace_back(tab.object().GetComponent<Image>());
    tabTexts.emplace_back(tab.object().GetComponentInChildren<Text>(true));
    pages.emplace_back(&Page(shop, panel, kinds[k]));
  }
  // The tabs switch the pages themselves: the chosen tab lights up and its page shows.
  const auto select = [pages, tabImages, tabTexts](std::size_t chosen) {
    // Sets every page and tab on each call, so there is no need to remember which one was shown
    // before.
    for (std::size_t k = 0; k < pages.size(); ++k) {
      const bool on = k == chosen;
      if (pages[k]) pages[k]->SetActive(on);
      if (tabImages[k]) tabImages[k]->color = on ? colors::kButton : kTabIdle;
      if (tabTexts[k]) tabTexts[k]->color = on ? colors::kText : kTabText;
    }
  };
  // A second loop, because select copies the vectors when it is created and so must be made after
  // they are full.
  for (std::size_t k = 0; k < tabs.size(); ++k) {
    tabs[k]->onClick.AddListener([select, k] { select(k); });
  }
  // CardPage does not hide its page, so without this call all three would show on top of one
  // another.
  select(0);
  shop.m_btnTab1 = Ref<Button>(tabs[0]);
  shop.m_btnTab2 = Ref<Button>(tabs[1]);
  shop.m_btnTab3 = Ref<Button>(tabs[2]);

  o.SetActive(false);
  proc.m_wndShop = Ref<WndShopMenu>(&shop);
  return shop;
}

}  // namespace zv
