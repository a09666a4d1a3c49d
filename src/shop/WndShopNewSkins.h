#pragma once

#include <vector>

#include "shop/JetPacks.h"
#include "ui/Window.h"

namespace zv {

/// The special skins pack: one button per special skin, all of them the player's, that puts the
/// skin on the rider and stores it as the selected character. While it is shown the camera shows
/// the rider in its orthographic view and the ground map's start tile is hidden.
class WndShopNewSkins : public Window {
 public:
  /// The character number of special skin 0: the rider's characters list the ordinary ones
  /// first and the special ones from here on.
  static constexpr int CharIndexOffset = 13;

  /// One button per special skin, index-aligned with the catalogue's `m_newSkinsPrefabs`.
  std::vector<JetPacks> m_bntSkins;
  /// Working copy of the special-skin ownership mask.
  std::vector<bool> m_shopMask;

  /// Whether a pack with skins to wear is registered; the main menu offers its button only then.
  static bool IsOpen();
  /// The registered window, or null.
  static WndShopNewSkins* Registered();

  void onShowWnd() override;
  void onHideWnd() override;

  /// Reloads the mask from the store, then UpdateData.
  void RefreshWnd();
  /// Fills every button as an owned or locked character at no price, framed when it is the stored
  /// character; then the main menu's numbers.
  void UpdateData();
  /// Owns `skinToOpen` in the working mask and stores it.
  void SetShopMask(int skinToOpen);
  /// The number of special skins owned, after a reload.
  int SkinsUnlockedAmount();

  /// A tap on special skin `skinNum`: puts an owned skin on the rider and stores it as the
  /// character. False, and nothing changed, when the skin is locked.
  bool OnClickSkin(int skinNum);
};

}  // namespace zv
