/*
 * Supplies the common pieces of a shop window: header with a way back, rounded bottom panel,
 * scrolling grid of cards, and the card itself. CardPage works out the grid and calls back once
 * per item with a position, which the caller can pass on to ItemCard. ItemCard builds the locked
 * and the owned look together and gives BuyJetPackButton Refs to the parts, so a change of state
 * can switch objects on and off instead of rebuilding the card.
 */
#include "content/ShopLook.h"

#include <algorithm>
#include <cctype>

#include "content/DisplayModels.h"
#include "content/UiBuilder.h"
#include "fx/EffectProc.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "shop/BuyJetPackButton.h"
#include "ui/UIProc.h"
#include "ui/Window.h"

namespace zv::shoplook {

namespace {

using glm::vec2;
using glm::vec4;
namespace colors = ui::colors;
using namespace ui::anchors;
using ui::Bold;
using ui::Decor;

/// A padlock on a round badge over the card's top right corner, clear of the name; the badge
/// takes the tint.
Image& LockIcon(Object& card) {
  // The centre lies 22 inside both edges and the badge reaches 38 from it, so it sticks out 16
  // past the corner.
  Image& badge = Decor(card, "LockIcon", kCentre, {kCard.x * 0.5f - 22.0f, kCard.y * 0.5f - 22.0f},
                       {76.0f, 76.0f}, colors::kText, 38.0f);
  Object& b = badge.object();
  // The legs' outer edges fall at 14.5 either side, matching the 29 wide bar across the top; their
  // lower ends run into the body.
  for (const float side : {-1.0f, 1.0f}) {
    Decor(b, "Shackle", kCentre, {11.0f * side, 10.0f}, {7.0f, 26.0f}, kLockDark, 3.0f);
  }
  Decor(b, "ShackleTop", kCentre, {0.0f, 22.0f}, {29.0f, 7.0f}, kLockDark, 3.0f);
  Decor(b, "Body", kCentre, {0.0f, -8.0f}, {40.0f, 30.0f}, kLockDark, 6.0f);
  Decor(b, "Keyhole", kCentre, {0.0f, -8.0f}, {8.0f, 12.0f}, colors::kText, 4.0f);
  return badge;
}

}  // namespace

Object& Header(Window& window, UIProc& proc, const std::string& title, float titleWidth,
               float titleSize) {
  RectTransform& header =
      ui::Element(window.object(), "Header", kTop, {0.0f, 0.0f}, {1080.0f, kHeaderHeight});
  // Sets the pivot to the top centre, so the header hangs down from the window's top edge.
  header.Place(kTop, {0.0f, 0.0f}, {1080.0f, kHeaderHeight}, {0.5f, 1.0f});
  Object& h = header.object();
  h.AddComponent<Image>().color = kHeader;

  Button& back = ui::MakeButton(h, "BtnBack", {0.0f, 0.5f}, {110.0f, -8.0f}, {150.0f, 120.0f}, "<",
                                colors::kButtonAlt, 72.0f);
  window.m_btnBack = Ref<Button>(&back);
  // The listener lives on in the button, so it holds Refs and tests each one by itself: the main
  // menu still opens if the window is gone.
  Ref<Window> windowRef(&window);
  Ref<UIProc> procRef(&proc);
  back.onClick.AddListener([windowRef, procRef] {
    if (windowRef) windowRef->Hide();
    if (procRef) procRef->ShowMainMenu(true);
  });
  Bold(h, "TxtTitle", kCentre, {0.0f, -8.0f}, {titleWidth, 110.0f}, title, titleSize);
  return h;
}

Object& ItemPanel(Object& windowObject, float height) {
  RectTransform& panelRect =
      ui::Element(windowObject, "ItemPanel", kBottom, {0.0f, 0.0f}, {1080.0f, height});
  // The panel starts 40 below the window's bottom edge and is 40 taller to make up for it. The
  // visible part keeps the height asked for, while most of the rounding of the lower corners falls
  // outside.
  panelRect.Place(kBottom, {0.0f, -40.0f}, {1080.0f, height + 40.0f}, {0.5f, 0.0f});
  Object& panel = panelRect.object();
  Image& panelImage = panel.AddComponent<Image>();
  panelImage.color = kPanel;
  panelImage.cornerRadius = 48.0f;
  return panel;
}

Object& CardPage(Object& panel, const std::string& name, float viewTop, vec2 viewSize,
                 std::size_t count,
                 const std::function<void(Object& content, std::size_t i, vec2 position)>& card) {
  RectTransform& view = ui::Element(panel, name, kTop, {0.0f, viewTop}, viewSize);
  // With the pivot at the top centre, viewTop is the view's upper edge whatever its height.
  view.Place(kTop, {0.0f, viewTop}, viewSize, {0.5f, 1.0f});
  // Rounds up: at three columns, 7 items give (7 + 2) / 3 = 3 rows, and no items give 0.
  const std::size_t rows = (count + kColumns - 1) / kColumns;
  // One gap per row plus a closing one. The content is never shorter than the view, even for an
  // empty page.
  const float height =
      std::max(viewSize.y, static_cast<float>(rows) * (kCard.y + kCardGap) + kCardGap);
  RectTransform& content =
      ui::Element(view.object(), "Content", kTop, {0.0f, 0.0f}, {viewSize.x, height});
  content.Place(kTop, {0.0f, 0.0f}, {viewSize.x, height}, {0.5f, 1.0f});
  view.object().AddComponentWith<ScrollRect>(
      [&](ScrollRect& s) { s.content = Ref<RectTransform>(&content); });
  for (std::size_t i = 0; i < count; ++i) {
    const int column = static_cast<int>(i % kColumns);
    const int row = static_cast<int>(i / kColumns);
    // Subtracting 1 centres the middle column, which is right only for three columns. Positions
    // are card centres, with y going down: item 4 is column 1, row 1, so x is 0 and y is one card
    // and one gap below item 1.
    const vec2 at{(static_cast<float>(column) - 1.0f) * (kCard.x + kCardGap),
                  -kCardGap - kCard.y * 0.5f - static_cast<float>(row) * (kCard.y + kCardGap)};
    card(content.object(), i, at);
  }
  return view.object();
}

std::string CardName(const std::optional<Template>& model) {
  // A missing model gives an empty name, so its card still appears, without a title.
  std::string name = model ? SkinNameOf(model->name) : std::string();
  // Goes through unsigned char because toupper is undefined for negative values other than EOF. It
  // works byte by byte, so a multi-byte UTF-8 letter is not converted as a whole.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

BuyJetPackButton& ItemCard(Object& content, const std::string& name, int index, vec2 position,
                           const std::string& itemName, const std::string& ownedCaption,
                           vec4 ownedColor) {
  // Fully transparent: it gives the button an area the size of the whole card, while the pieces
  // added below do the drawing.
  Image& hit = ui::Panel(content, name, kTop, position, kCard, {1.0f, 1.0f, 1.0f, 0.0f}, 0.0f);
  Object& card = hit.object();
  Button& button = card.AddComponent<Button>();

  // Both backs are 16 smaller than the frame in each direction, so a shown frame leaves a gold
  // border 8 wide.
  Image& frame = Decor(card, "Frame", kCentre, {0.0f, 0.0f}, kCard, kFrameGold, 40.0f);
  Image& locked =
      Decor(card, "LockedBack", kCentre, {0.0f, 0.0f}, kCard - 16.0f, kLockedCard, 34.0f);
  Image& owned =
      Decor(card, "UnlockedBack", kCentre, {0.0f, 0.0f}, kCard - 16.0f, ownedColor, 34.0f);
  // A lighter floor under the model.
  Decor(locked.object(), "Floor", kCentre, {0.0f, -70.0f}, {250.0f, 60.0f},
        {1.0f, 1.0f, 1.0f, 0.08f}, 30.0f);
  Decor(owned.object(), "Floor", kCentre, {0.0f, -70.0f}, {250.0f, 60.0f},
        {1.0f, 1.0f, 1.0f, 0.14f}, 30.0f);
  // A child of the owned back, so it shows and hides with it. It sits at the same height as the
  // price pill, and the two would overlap if both were shown.
  Bold(owned.object(), "TxtOwned", kCentre, {0.0f, -170.0f}, {280.0f, 60.0f}, ownedCaption, 40.0f);
  // Left of the lock in the corner.
  Bold(card, "TxtName", kCentre, {-20.0f, 186.0f}, {220.0f, 56.0f}, itemName, 36.0f);

  // The slot fixes where the model goes; ItemRoot inside it is left empty here and handed to the
  // component as m_itemRoot.
  RectTransform& slot = ui::Element(card, "Model", kCentre, {0.0f, 10.0f}, {260.0f, 260.0f});
  Object& root = card.scene().CreateObject("ItemRoot", &slot.object());

  Image& price = Decor(card, "Price", kCentre, {0.0f, -170.0f}, {220.0f, 78.0f}, kPill, 39.0f);
  Image& diamond = Decor(price.object(), "IconDiamond", kCentre, {-62.0f, 0.0f}, {54.0f, 54.0f},
                         kDiamondBlue, 0.0f);
  diamond.picture = "diamond";
  // Starts empty, since ItemCard is not told the price; the component gets a Ref to the text.
  Text& txtPrice =
      Bold(price.object(), "TxtPrice", kCentre, {22.0f, 0.0f}, {150.0f, 70.0f}, "", 48.0f);
  Image& lock = LockIcon(card);

  // Parts that switch separately get separate Refs: the diamond has its own although it lies
  // inside the price pill.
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
  // A new card starts out locked: price, padlock and locked back showing, selection frame and
  // owned back hidden.
  frame.object().SetActive(false);
  owned.object().SetActive(false);
  // The pulses of the windows scale the card about its centre.
  card.AddComponent<EffectProc>();
  return item;
}

}  // namespace zv::shoplook
