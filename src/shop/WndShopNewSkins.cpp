/*
 * Shows the special skins pack and dresses the rider in the tapped skin. Both showing the window
 * and tapping a skin take a fresh mask from SkinsMenu, which completes and stores it when needed,
 * and then redraw the buttons. Pack numbers start at 0, while the stored character number is
 * shifted by CharIndexOffset, so the two must not be mixed.
 */
#include "shop/WndShopNewSkins.h"

#include "platform/core/Log.h"
#include "player/SkinChange.h"
#include "progress/Stats.h"
#include "shop/BuyJetPackButton.h"
#include "shop/SkinMask.h"
#include "shop/SkinsMenu.h"
#include "ui/UIProc.h"
#include "ui/WndMainMenu.h"
#include "world/AssetsContainer.h"
#include "world/CameraController.h"
#include "world/MapController.h"

namespace zv {

// Both classes hold their own copy of the offset; a change to just one stops the build here
// instead of selecting wrong characters.
static_assert(WndShopNewSkins::CharIndexOffset == SkinChange::kCharIndexOffset,
              "the pack and the rider number the special characters alike");

WndShopNewSkins* WndShopNewSkins::Registered() {
  UIProc* ui = UIProc::Instance();
  return ui ? ui->m_wndShopNewSkins.get() : nullptr;
}

bool WndShopNewSkins::IsOpen() {
  const WndShopNewSkins* skins = Registered();
  return skins && !skins->m_bntSkins.empty();
}

void WndShopNewSkins::onShowWnd() {
  // Like the shop, the pack takes the whole screen around the rider; its back button brings the
  // menu back.
  if (UIProc* ui = UIProc::Instance()) ui->ShowMainMenu(false);
  // The pack's panel reaches higher than the shop's: the rider stands higher and smaller.
  if (CameraController::Instance) CameraController::Instance->SetCamOrtographic(0.42f, 4.4f);
  if (MapController::Instance) MapController::Instance->DisableMap();
  RefreshWnd();
}

void WndShopNewSkins::onHideWnd() {
  if (CameraController::Instance) CameraController::Instance->SetCamPerspective();
  if (MapController::Instance) MapController::Instance->ResetMap();
}

void WndShopNewSkins::RefreshWnd() {
  // UpdateData reads the working mask without reloading it, so this order matters.
  m_shopMask = SkinsMenu::GetMaskNewSkins();
  UpdateData();
}

void WndShopNewSkins::UpdateData() {
  const AssetsContainer* assets = AssetsContainer::Instance;
  const int selected = Stats::Instance().CharSkin();
  for (std::size_t i = 0; i < m_bntSkins.size(); ++i) {
    BuyJetPackButton* button = m_bntSkins[i].JetPackButton.get();
    if (!button) continue;
    const int n = static_cast<int>(i);
    const Template* model = nullptr;
    // A missing catalogue, a shorter pack or an empty entry leaves the model null, and the button
    // is still filled.
    if (assets && i < assets->NewSkinsPrefabs().size() && assets->NewSkinsPrefabs()[i]) {
      model = &*assets->NewSkinsPrefabs()[i];
    }
    // With the offset of 13, pack skin 2 is framed when the stored character is 15. An ordinary
    // character, numbered below 13, frames none.
    button->SetCharData(n, 0, model, SkinMask::IsOwned(m_shopMask, n),
                        n + CharIndexOffset == selected);
    button->UpdateButton();
  }
  if (UIProc* ui = UIProc::Instance(); ui && ui->m_mainMenu) ui->m_mainMenu->UpdateData(false);
}

void WndShopNewSkins::SetShopMask(int skinToOpen) {
  SkinsMenu::SetMaskNewSkins(skinToOpen, m_shopMask);
}

int WndShopNewSkins::SkinsUnlockedAmount() {
  m_shopMask = SkinsMenu::GetMaskNewSkins();
  return SkinMask::Count(m_shopMask);
}

bool WndShopNewSkins::OnClickSkin(int skinNum) {
  m_shopMask = SkinsMenu::GetMaskNewSkins();
  if (skinNum < 0 || static_cast<std::size_t>(skinNum) >= m_shopMask.size()) {
    Log::Error("special skin {} is not in the pack of {}: the tap does nothing", skinNum,
               m_shopMask.size());
    // False is kept for a locked skin, so a number outside the pack also answers true.
    return true;
  }
  if (!SkinMask::IsOwned(m_shopMask, skinNum)) return false;
  SetShopMask(skinNum);
  if (SkinChange* rig = SkinChange::Instance) {
    // The rider takes the pack's own number here, whereas the store below takes the shifted one.
    rig->SetCharSkinNew(skinNum);
  } else {
    // No rider to dress now: the next one wears the stored choice.
    Stats::Instance().CharSkin(skinNum + CharIndexOffset);
  }
  UpdateData();
  return true;
}

}  // namespace zv
