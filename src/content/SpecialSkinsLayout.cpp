#include "content/SpecialSkinsLayout.h"

#include <string>

#include "content/ShopLook.h"
#include "content/UiBuilder.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shop/BuyJetPackButton.h"
#include "shop/WndShopNewSkins.h"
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

// The pack's own colours: the purple of its menu button.
constexpr vec4 kPackCard{0.47f, 0.30f, 0.72f, 1.0f};
constexpr vec4 kPackRibbon{0.62f, 0.36f, 0.92f, 1.0f};

constexpr float kViewTop = -110.0f;
/// Two rows of cards: the whole pack in sight at once.
constexpr vec2 kView{1040.0f, 2.0f * (shoplook::kCard.y + shoplook::kCardGap) + shoplook::kCardGap};
constexpr float kPanelHeight = -kViewTop + kView.y + 20.0f;

/// The pack's scrolling grid of cards, three to a row. Every skin of the pack is the player's:
/// its card shows no price or lock, and a tap wears it.
void BuildPage(WndShopNewSkins& skins, Object& panel) {
  const AssetsContainer* assets = AssetsContainer::Instance;
  const std::size_t count = assets ? assets->NewSkinsPrefabs().size() : 0;
  shoplook::CardPage(
      panel, "PageSkins", kViewTop, kView, count, [&](Object& content, std::size_t i, vec2 at) {
        BuyJetPackButton& item =
            shoplook::ItemCard(content, "BtnSkin" + std::to_string(i), static_cast<int>(i), at,
                               shoplook::CardName(assets->NewSkinsPrefabs()[i]), "WEAR", kPackCard);
        item.m_unlockedBack->SetActive(true);
        item.m_lockedBack->SetActive(false);
        item.m_priceObj->SetActive(false);
        item.m_lockIcon->SetActive(false);
        ui::Bind(*item.m_button, item, &BuyJetPackButton::OnClickSetNewCharSkin);
        skins.m_bntSkins.push_back(JetPacks{Ref<BuyJetPackButton>(&item), 0});
      });
}

}  // namespace

void BuildSpecialSkins(UIProc& proc, Object& root) {
  auto& skins = ui::MakeWindow<WndShopNewSkins>(root, "WndShopNewSkins", false);
  Object& o = skins.object();
  // Clear, but it takes every touch: the play area and the menu stay untouched behind the pack.
  o.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};

  shoplook::Header(skins, proc, "SPECIAL SKINS", 560.0f, 76.0f);

  Object& panel = shoplook::ItemPanel(o, kPanelHeight);
  // A ribbon over the panel's top edge names the pack as the player's own.
  Image& ribbon = Decor(panel, "Ribbon", kTop, {0.0f, -8.0f}, {620.0f, 76.0f}, kPackRibbon, 38.0f);
  Bold(ribbon.object(), "TxtPack", kCentre, {0.0f, 0.0f}, {600.0f, 70.0f}, "YOUR PACK: TAP TO WEAR",
       40.0f);
  BuildPage(skins, panel);

  o.SetActive(false);
  proc.m_wndShopNewSkins = Ref<WndShopNewSkins>(&skins);
}

}  // namespace zv
