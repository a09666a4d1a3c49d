#include "content/MainMenuLayout.h"

#include <cmath>

#include "content/UiBuilder.h"
#include "platform/core/Animation.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/HatMenu.h"
#include "shop/WndShopNewSkins.h"
#include "ui/BtnX2Diamonds.h"
#include "ui/UIProc.h"
#include "ui/WndAchievements.h"
#include "ui/WndMainMenu.h"

namespace zv {

namespace {

using glm::vec2;
using glm::vec4;
namespace colors = ui::colors;
using namespace ui::anchors;
using ui::Decor;

constexpr vec2 kSideButton{150.0f, 150.0f};
/// Side columns: x from their screen edge, and the rows (y from the top).
constexpr float kSideX = 110.0f;
// Rows are 230 apart so that a caption fits between two buttons: 75 for half a button, 60 for the
// caption, a gap of 20, then 75 for half of the next button. A larger button or caption needs a
// wider step.
constexpr float kRow1 = -300.0f;
constexpr float kRow2 = -530.0f;
constexpr float kRow3 = -760.0f;
/// Captions sit under their side button.
constexpr float kCaptionY = -105.0f;

constexpr vec4 kPill{0.0f, 0.0f, 0.0f, 0.45f};
constexpr vec4 kCoinGold{1.0f, 0.82f, 0.16f, 1.0f};
constexpr vec4 kCoinRim{0.93f, 0.6f, 0.05f, 1.0f};
constexpr vec4 kDiamondBlue{0.4f, 0.85f, 1.0f, 1.0f};
constexpr vec4 kAdPink{0.9f, 0.22f, 0.72f, 1.0f};
constexpr vec4 kBadgeRed{0.95f, 0.2f, 0.2f, 1.0f};
constexpr vec4 kRecordGold{1.0f, 0.86f, 0.3f, 1.0f};
constexpr vec4 kSkinsPurple{0.62f, 0.38f, 0.95f, 1.0f};
constexpr vec4 kAwardsOrange{0.98f, 0.55f, 0.2f, 1.0f};
constexpr vec4 kBoosterTeal{0.1f, 0.72f, 0.8f, 1.0f};
constexpr vec4 kGearNavy{0.18f, 0.24f, 0.45f, 1.0f};
constexpr vec4 kHatTile{0.84f, 0.92f, 1.0f, 1.0f};
constexpr float kBalanceMinFont = 24.0f;

/// A label for reading over the 3D world: bold with a dark outline.
Text& Bold(Object& parent, const std::string& name, vec2 anchor, vec2 position, vec2 size,
           const std::string& text, float fontSize, vec4 color = colors::kText) {
  // The ui:: qualifier matters: a plain Bold here would name this wrapper and call itself without
  // end. Elsewhere in these builders plain Bold means the wrapper, so labels get the darker rim.
  Text& t = ui::Bold(parent, name, anchor, position, size, text, fontSize, color);
  // Over the bright world the menu's labels take a darker rim.
  t.outline.a = 0.7f;
  return t;
}

/// A round gold coin of `size` pixels.
Image& Coin(Object& parent, const std::string& name, vec2 anchor, vec2 position, float size) {
  Image& rim = Decor(parent, name, anchor, position, {size, size}, kCoinRim, size * 0.5f);
  // A corner radius of half the side turns each square into a disc. For a size of 76 the face is
  // 60.8 across, which leaves a rim 7.6 wide. The face is a child of the rim, so the returned
  // image moves or hides the whole coin.
  const float inner = size * 0.8f;
  Decor(rim.object(), "Face", kCentre, {0.0f, 0.0f}, {inner, inner}, kCoinGold, inner * 0.5f);
  return rim;
}

/// A balance pill of the top bar: an icon at its left and the amount.
Text& Balance(Object& parent, const std::string& name, const std::string& textName, float x,
              float width, bool diamond) {
  Image& pill = Decor(parent, name, {0.5f, 1.0f}, {x, -110.0f}, {width, 110.0f}, kPill, 55.0f);
  if (diamond) {
    Decor(pill.object(), "IconDiamond", {0.0f, 0.5f}, {55.0f, 0.0f}, {76.0f, 76.0f}, kDiamondBlue,
          0.0f)
        .picture = "diamond";
  } else {
    Coin(pill.object(), "IconCoin", {0.0f, 0.5f}, {55.0f, 0.0f}, 76.0f);
  }
  Text& amount =
      Bold(pill.object(), textName, kCentre, {35.0f, 0.0f}, {width - 110.0f, 100.0f}, "0", 60.0f);
  amount.minFontSize = kBalanceMinFont;  // room for ten digits
  return amount;
}

/// A side button with a caption beneath it; hidden until the menu decides.
Button& SideButton(Object& menu, const std::string& name, vec2 anchor, vec2 position, vec4 color,
                   const std::string& caption) {
  Button& button = ui::MakeButton(menu, name, anchor, position, kSideButton, "", color);
  // No wider than the button's column, which keeps clear of the screen's edge.
  Bold(button.object(), "TxtCaption", kCentre, {0.0f, kCaptionY}, {200.0f, 60.0f}, caption, 40.0f);
  button.object().SetActive(false);
  return button;
}

/// A small round badge with an exclamation mark at a side button's upper right corner.
Object& NewBadge(Object& button, const std::string& name) {
  // On the button's corner, beside its icon rather than over it.
  Image& badge = Decor(button, name, kTopRight, {0.0f, 0.0f}, {56.0f, 56.0f}, kBadgeRed, 28.0f);
  Bold(badge.object(), "TxtBadge", kCentre, {0.0f, 0.0f}, {56.0f, 56.0f}, "!", 40.0f);
  badge.object().SetActive(false);
  return badge.object();
}

/// One upgrade card of the bottom row: title, what it does, level, and a price bar with the coin
/// icon, the advertisement mark and the price, or what unlocks it.
WndMainMenu::UpgradeView UpgradeButton(WndMainMenu& menu, Object& row, const std::string& name,
                                       const std::string& title, const std::string& info, float x,
                                       vec4 color, void (WndMainMenu::*onClick)()) {
  Button& button = ui::MakeButton(row, name, kCentre, {x, 0.0f}, {240.0f, 340.0f}, "", color);
  Object& o = button.object();
  ui::Bind(button, menu, onClick);
  WndMainMenu::UpgradeView view;
  view.m_button = Ref<Object>(&o);
  view.m_canvasGroup = Ref<CanvasGroup>(&o.AddComponent<CanvasGroup>());
  Text& heading = Bold(o, "TxtTitle", kCentre, {0.0f, 132.0f}, {230.0f, 56.0f}, title, 38.0f);
  heading.minFontSize = 24.0f;
  Text& does = Bold(o, "TxtInfo", kCentre, {0.0f, 74.0f}, {228.0f, 66.0f}, info, 28.0f);
  does.minFontSize = 16.0f;
  view.m_txtInfo = Ref<Text>(&does);
  view.m_txtLevel =
      Ref<Text>(&Bold(o, "TxtLevel", kCentre, {0.0f, 18.0f}, {230.0f, 50.0f}, "", 34.0f));
  Image& bar = Decor(o, "PriceBar", kCentre, {0.0f, -100.0f}, {216.0f, 92.0f},
                     {0.0f, 0.0f, 0.0f, 0.3f}, 46.0f);
  view.m_coinIcon =
      Ref<Object>(&Coin(bar.object(), "IconCoin", kCentre, {-68.0f, 0.0f}, 56.0f).object());
  Image& ad =
      Decor(bar.object(), "AdMark", kCentre, {-62.0f, 0.0f}, {80.0f, 56.0f}, kAdPink, 16.0f);
  Bold(ad.object(), "TxtAd", kCentre, {0.0f, 0.0f}, {80.0f, 56.0f}, "AD", 34.0f);
  ad.object().SetActive(false);
  view.m_adIcon = Ref<Object>(&ad.object());
  Text& price = Bold(bar.object(), "TxtPrice", kCentre, {28.0f, 0.0f}, {150.0f, 80.0f}, "", 46.0f);
  price.minFontSize = 24.0f;
  view.m_txtPrice = Ref<Text>(&price);
  // What unlocks a locked upgrade takes the whole bar, in place of the coin and the price.
  Text& unlock = Bold(bar.object(), "TxtUnlock", kCentre, {0.0f, 0.0f}, {200.0f, 84.0f}, "", 30.0f);
  unlock.minFontSize = 16.0f;
  unlock.object().SetActive(false);
  view.m_txtUnlock = Ref<Text>(&unlock);
  return view;
}

void BuildTopMenu(WndMainMenu& menu) {
  // Pivot at the top: the anchored position is the drop from the screen's top edge.
  RectTransform& top =
      ui::Element(menu.object(), "TopMenu", {0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 400.0f});
  // Element takes no pivot, so Place repeats the same anchor, position and size and adds the pivot
  // as its last argument. Change the numbers in both calls together; BuildBottomMenu follows the
  // same pattern.
  top.Place({0.5f, 1.0f}, {0.0f, 0.0f}, {1080.0f, 400.0f}, {0.5f, 1.0f});
  Object& o = top.object();
  menu.m_topMenu = Ref<RectTransform>(&top);
  menu.m_txtCoins = Ref<Text>(&Balance(o, "Coins", "TxtCoins", -160.0f, 320.0f, false));
  menu.m_txtDiamonds = Ref<Text>(&Balance(o, "Diamonds", "TxtDiamonds", 200.0f, 280.0f, true));
  Bold(o, "TxtBest", {0.5f, 1.0f}, {0.0f, -210.0f}, {400.0f, 60.0f}, "BEST", 44.0f, kRecordGold);
  menu.m_txtRecord = Ref<Text>(
      &Bold(o, "TxtRecord", {0.5f, 1.0f}, {0.0f, -285.0f}, {560.0f, 100.0f}, "0m", 92.0f));
}

void BuildBottomMenu(WndMainMenu& menu) {
  // Pivot at the bottom centre: scaling keeps the row on the bottom edge.
  RectTransform& bottom =
      ui::Element(menu.object(), "BottomMenu", {0.5f, 0.0f}, {0.0f, 30.0f}, {1080.0f, 350.0f});
  bottom.Place({0.5f, 0.0f}, {0.0f, 30.0f}, {1080.0f, 350.0f}, {0.5f, 0.0f});
  Object& row = bottom.object();
  menu.m_bottomMenu = Ref<RectTransform>(&bottom);
  // The cards show from the first menu on, so that a newcomer sees what the coins buy.
  menu.m_firstJump =
      UpgradeButton(menu, row, "BtnUpgradeJump", "JUMP", "HIGHER LAUNCH", -390.0f,
                    {1.0f, 0.56f, 0.14f, 1.0f}, &WndMainMenu::OnClickFirstJumpUpgrade);
  menu.m_forwardVelocity =
      UpgradeButton(menu, row, "BtnUpgradeRocket", "ROCKET", "MORE THRUST AND FUEL", -130.0f,
                    {0.93f, 0.28f, 0.36f, 1.0f}, &WndMainMenu::OnClickForwardVelocityUpgrade);
  menu.m_cash =
      UpgradeButton(menu, row, "BtnUpgradeOffline", "OFFLINE", "MORE COINS WHILE AWAY", 130.0f,
                    {0.28f, 0.74f, 0.34f, 1.0f}, &WndMainMenu::OnClickCashUpgrade);
  menu.m_parachute =
      UpgradeButton(menu, row, "BtnUpgradeParachute", "PARACHUTE", "GLIDE BEFORE LANDING", 390.0f,
                    {0.42f, 0.42f, 0.95f, 1.0f}, &WndMainMenu::OnClickParachuteUpgrade);
}

void BuildHats(WndMainMenu& menu) {
  // A pale tile, so that every hat's colours read on it.
  Button& hats = ui::MakeButton(menu.object(), "BtnHats", kTopLeft, {kSideX, kRow1}, kSideButton,
                                "", kHatTile);
  // The next hat's picture on the button's own tile, its count below.
  Image& hatIcon = Decor(hats.object(), "IconHat", kCentre, {0.0f, 6.0f}, {112.0f, 112.0f},
                         {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f);
  Text& hatCount = *hats.object().GetComponentInChildren<Text>(true);
  hatCount.transform().SetLocalPosition({0.0f, -100.0f, 0.0f});
  hatCount.fontSize = 44.0f;
  auto& hatMenu = menu.object().AddComponentWith<HatMenu>([&](HatMenu& h) {
    h.m_imgHat = Ref<Image>(&hatIcon);
    h.m_txtHats = Ref<Text>(&hatCount);
  });
  Ref<HatMenu> hatRef(&hatMenu);
  hats.onClick.AddListener([hatRef] {
    if (hatRef) hatRef->onClickChangeHat();
  });
  hats.object().SetActive(false);
  menu.m_btnHats = Ref<Object>(&hats.object());
}

void BuildSideButtons(UIProc& proc, WndMainMenu& menu) {
  Ref<UIProc> procRef(&proc);

  Button& shop =
      SideButton(menu.object(), "BtnShop", kTopLeft, {kSideX, kRow2}, colors::kButton, "SHOP");
  Image& icon = Decor(shop.object(), "IconShop", kCentre, {0.0f, 0.0f}, {180.0f, 180.0f},
                      {1.0f, 1.0f, 1.0f, 0.95f}, 90.0f);
  icon.transform().SetLocalScale(glm::vec3(WndMainMenu::kShopIconScale));
  // A gem on the cycling picture, so the button reads as the shop whatever the picture's art.
  Decor(icon.object(), "Gem", kCentre, {0.0f, 0.0f}, {110.0f, 110.0f}, kDiamondBlue, 0.0f).picture =
      "diamond";
  menu.m_shopIcon = Ref<Image>(&icon);
  menu.m_newItemBadge = Ref<Object>(&NewBadge(shop.object(), "BadgeNew"));
  shop.onClick.AddListener([procRef] {
    if (procRef) procRef->OnClickOpenStore(true);
  });
  menu.m_btnShop = Ref<Object>(&shop.object());

  Button& skins = SideButton(menu.object(), "BtnSpecialSkins", kTopLeft, {kSideX, kRow3},
                             kSkinsPurple, "SKINS");
  Decor(skins.object(), "Icon", kCentre, {0.0f, 0.0f}, {100.0f, 100.0f}, kRecordGold, 0.0f)
      .picture = "star";
  skins.onClick.AddListener([procRef] {
    // The window is looked up at the click, not while building, so it may be registered with
    // UIProc after the menu is built. Until then a click does nothing. The awards button works the
    // same way.
    if (procRef && procRef->m_wndShopNewSkins) procRef->m_wndShopNewSkins->Show(true);
  });
  menu.m_btnSpecialShop = Ref<Object>(&skins.object());

  // Sits 30 lower than the shop's row because of the booster above it: that button's time label
  // ends at -330 - 105 - 30 = -465, and this button's top edge is at -485.
  Button& awards = SideButton(menu.object(), "BtnAchievements", kTopRight, {-kSideX, kRow2 - 30.0f},
                              kAwardsOrange, "AWARDS");
  Image& cup =
      Decor(awards.object(), "Cup", kCentre, {0.0f, 0.0f}, {80.0f, 80.0f}, kRecordGold, 0.0f);
  cup.picture = "star";
  cup.transform().SetLocalScale(glm::vec3(WndMainMenu::kCupScale));
  auto& clip = cup.object().AddComponent<Animation>();
  // The clip function divides by the same 1.2, so change both together; otherwise the clip would
  // end partway through a swing.
  clip.length = 1.2f;
  clip.clip = [](Object& target, float t) {
    // One clip is one full swing, with two pulses of the scale. At 0.3 s the tilt is at its 12
    // degree peak and the scale back at rest; at 0.15 s the scale is at its largest, 0.12 above
    // rest. Tilt and scale both end where they began, so a repeat joins without a jump.
    const float phase = t / 1.2f * 6.2831853f;
    target.transform().SetLocalEulerAngles({0.0f, 0.0f, 12.0f * std::sin(phase)});
    target.transform().SetLocalScale(
        glm::vec3(WndMainMenu::kCupScale + 0.12f * std::sin(2.0f * phase)));
  };
  menu.m_cup = Ref<Animation>(&clip);
  Text& fresh = Bold(awards.object(), "TxtNewAchievement", kCentre, {0.0f, 78.0f}, {180.0f, 56.0f},
                     "NEW!", 40.0f, kRecordGold);
  fresh.object().SetActive(false);
  menu.m_newAchievementLabel = Ref<Object>(&fresh.object());
  awards.onClick.AddListener([procRef] {
    if (procRef && procRef->m_wndAchievements) procRef->m_wndAchievements->Show(true);
  });
  menu.m_btnAchievements = Ref<Object>(&awards.object());
}

void BuildBooster(WndMainMenu& menu) {
  // Built without SideButton because the component needs a reference to the text under the button,
  // which SideButton does not return.
  Button& button = ui::MakeButton(menu.object(), "BtnX2Diamonds", kTopRight, {-kSideX, -330.0f},
                                  kSideButton, "", kBoosterTeal);
  Object& o = button.object();
  Decor(o, "IconDiamond", kCentre, {-22.0f, 8.0f}, {84.0f, 84.0f}, kDiamondBlue, 0.0f).picture =
      "diamond";
  Bold(o, "TxtX2", kCentre, {34.0f, -30.0f}, {100.0f, 70.0f}, "×2", 56.0f, kRecordGold);
  Text& timeLeft =
      Bold(o, "TxtTime", kCentre, {0.0f, kCaptionY}, {220.0f, 60.0f}, "FOR 5 MIN", 36.0f);
  // Unlike HatMenu, this component lives on the button itself and handles its click, so it shares
  // the button's inactive state. The menu keeps a Ref to the component instead of the object.
  auto& booster = o.AddComponentWith<BtnX2Diamonds>(
      [&](BtnX2Diamonds& b) { b.m_txtTime = Ref<Text>(&timeLeft); });
  ui::Bind(button, booster, &BtnX2Diamonds::OnClickX2Diamonds);
  o.SetActive(false);
  menu.m_btnX2Diamonds = Ref<BtnX2Diamonds>(&booster);
}

}  // namespace

WndMainMenu& BuildMainMenu(UIProc& proc, Object& root) {
  auto& menu = ui::MakeWindow<WndMainMenu>(root, "WndMainMenu", false);
  BuildTopMenu(menu);
  BuildBottomMenu(menu);

  Button& settings = ui::MakeButton(menu.object(), "BtnSettings", kTopRight, {-kSideX, -110.0f},
                                    kSideButton, "", kGearNavy);
  settings.object().GetComponent<Image>()->picture = "gear";
  ui::Bind(settings, menu, &WndMainMenu::onClickSettings);

  Text& hint = Bold(menu.object(), "TxtTapToPlay", {0.5f, 0.0f}, {0.0f, 470.0f}, {900.0f, 130.0f},
                    "TAP TO PLAY", 88.0f);
  hint.outline = {0.0f, 0.0f, 0.0f, 0.7f};

  BuildHats(menu);
  BuildSideButtons(proc, menu);
  BuildBooster(menu);
  proc.m_mainMenu = Ref<WndMainMenu>(&menu);
  return menu;
}

}  // namespace zv
