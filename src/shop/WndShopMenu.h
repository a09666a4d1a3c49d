#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "shop/JetPacks.h"
#include "ui/Window.h"

namespace zv {

class Button;
class Object;
class Text;

/// The skins shop: three tab pages of item buttons (jetpacks, characters, bikes) sold for
/// diamonds, the free-diamonds button that pays for a rewarded video, and the working copies of
/// the three ownership masks. While it is shown the camera shows the rider in its orthographic
/// view and the ground map's start tile is hidden.
class WndShopMenu : public Window {
 public:
  enum class Kind { Jetpack, Character, Bike };

  /// Resting scale of the free-diamonds button.
  static constexpr float kFreeButtonScale = 1.3f;
  /// The rewarded-video placement of the free diamonds.
  static constexpr const char* kPlacement = "jewels";
  /// The window's scale and position on a notched tall phone.
  static constexpr float kNotchedScale = 0.94f;
  static constexpr float kNotchedY = -15.0f;

  /// Entry i is item i of that kind, index-aligned with the catalogue's arrays; the character and
  /// bike lists are at least as long as the jetpack list.
  std::vector<JetPacks> m_bntJetPacks;
  std::vector<JetPacks> m_bntCharSkins;
  std::vector<JetPacks> m_bntBikeSkins;
  Ref<Object> m_bthFree;
  Ref<Button> m_btnTab1;
  Ref<Button> m_btnTab2;
  Ref<Button> m_btnTab3;
  Ref<Text> m_txtFreeDiamonds;
  Ref<Text> m_txtDiamonds;
  std::vector<bool> m_shopMask;
  std::vector<bool> m_shopCharMask;
  std::vector<bool> m_shopBikeMask;

  /// Whether some locked item's default price is within the diamond balance; false without a
  /// registered shop.
  static bool IsHaveUnlocked();
  /// Whether a shop with items to sell is registered; the main menu offers its button only then.
  static bool IsOpen();
  /// The registered shop window, or null.
  static WndShopMenu* Registered();

  void onShowWnd() override;
  void onHideWnd() override;

  /// Reloads the masks, refills the buttons, labels the free diamonds and pulses the jetpacks that
  /// can be bought now.
  void RefreshWnd();
  /// Fills every button from the remote prices, the masks and the stored selections; then the
  /// balance and the main menu's numbers.
  void UpdateData();
  /// The free-diamonds button: a rewarded video that pays remote "jewels_per_rewarded" diamonds.
  void onClickDiamondsRewarded();
  /// The instance behind IsHaveUnlocked; the scan runs over the length of the jetpack list.
  bool HasAffordableLocked();

  /// A tap on item `itemNum` of `kind` at `price`: buys a locked affordable item, selects an
  /// owned one (or one just bought) and puts it on the rider. False, and nothing changed, when
  /// the item is locked and the balance is short.
  bool OnClickItem(Kind kind, int itemNum, int price);

  // Ownership masks: reload from the store, own one item and store, count after a reload.
  void GetShopJetpackMask();
  void GetShopCharMask();
  void GetShopBikeMask();
  void SetShopMask(int skinToOpen);
  void SetShopCharMask(int skinToOpen);
  void SetShopBikeMask(int skinToOpen);
  int JetpacksUnlockedAmount();
  int CharactersUnlockedAmount();
  int BikesUnlockedAmount();

  /// The remote key of item `itemNum`'s price: its kind's prefix followed by itemNum + 1. The
  /// characters' prefix is spelled with a Cyrillic U+0441 as its fourth letter, as the remote
  /// settings have it.
  static std::string PriceKey(Kind kind, int itemNum);
  /// The remote price of item `itemNum`, the list's price being the default.
  static int RemotePrice(Kind kind, int itemNum, int defaultPrice);

  /// How many times RefreshWnd ran.
  int refreshes() const { return m_refreshes; }

 private:
  std::vector<JetPacks>& List(Kind kind);
  std::vector<bool>& Mask(Kind kind);
  void LoadMasks();
  void PulseAffordableJetpacks();
  void PopInTabs();
  void FillList(Kind kind);

  int m_refreshes = 0;
};

}  // namespace zv
