/*
 * Runs the shop window for jetpacks, characters and bikes: it fills the item buttons, sells or
 * selects items and pays diamonds for rewarded videos. Stats holds the balance, the selection and
 * the ownership texts; LoadMasks parses those texts into one working mask per kind, and FillList
 * and the purchase code read these masks, so loading has to come first. OnClickItem changes the
 * balance, mask, worn item and selection, then UpdateData redraws the lists and both balances.
 * What differs between the kinds sits mostly in the table behind Info, which lets one code path
 * serve all three.
 */
#include "shop/WndShopMenu.h"

#include <string>

#include "fx/Effect.h"
#include "fx/EffectProc.h"
#include "fx/FxScale.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "player/SkinChange.h"
#include "progress/Saturating.h"
#include "progress/Stats.h"
#include "services/ADs.h"
#include "services/Analytics.h"
#include "services/DeviceAnalytics.h"
#include "shop/BuyJetPackButton.h"
#include "shop/SkinMask.h"
#include "ui/CameraScaler.h"
#include "ui/UIProc.h"
#include "ui/WndMainMenu.h"
#include "world/AssetsContainer.h"
#include "world/CameraController.h"
#include "world/MapController.h"

namespace zv {

namespace {

/// `head` followed by `tail`. Appended rather than written `head + tail`: GCC 12 at -O3 takes
/// the insert at the front of a temporary for an overlapping copy and warns (-Wrestrict) about
/// correct code.
std::string Joined(const char* head, const std::string& tail) {
  std::string text = head;
  text += tail;
  return text;
}

/// What differs between the three kinds: store keys, selection, rider, reports.
struct KindInfo {
  const char* priceKey;
  const char* buyEvent;
  const char* unlockType;
  // The getter and the setter of a value are overloads with one name in Stats; the type of the
  // field they are stored in picks the right one, so a changed signature there has to be changed
  // here too.
  std::string (Stats::*getMask)() const;
  void (Stats::*setMask)(const std::string&);
  int (Stats::*getSelected)() const;
  void (Stats::*setSelected)(int);
  void (SkinChange::*wear)(int);
  std::vector<std::optional<Template>> AssetsContainer::*models;
};

// The enum value is the row index, so the rows must stay in the order of Kind, and a new kind
// needs a row here as well as cases in the switches below.
const KindInfo& Info(WndShopMenu::Kind kind) {
  static const KindInfo kinds[] = {
      {"jewels_rocket_", "BUY_SKIN_ROCKET", "rocket", &Stats::JetpackShopMask,
       &Stats::JetpackShopMask, &Stats::JetpackSkin, &Stats::JetpackSkin, &SkinChange::SetJetPack,
       &AssetsContainer::m_jetpackSkins},
      // The fourth letter is the Cyrillic U+0441, as the remote settings spell the key.
      {"jewels_\u0441har_", "BUY_SKIN", "skin", &Stats::CharShopMask, &Stats::CharShopMask,
       &Stats::CharSkin, &Stats::CharSkin, &SkinChange::SetCharSkin, &AssetsContainer::m_charSkins},
      {"jewels_bike_", "BUY_SKIN_BIKE", "bike", &Stats::BikeShopMask, &Stats::BikeShopMask,
       &Stats::BikeSkin, &Stats::BikeSkin, &SkinChange::SetBikeSkin, &AssetsContainer::m_bikeSkins},
  };
  return kinds[static_cast<int>(kind)];
}

constexpr WndShopMenu::Kind kKinds[] = {WndShopMenu::Kind::Jetpack, WndShopMenu::Kind::Character,
                                        WndShopMenu::Kind::Bike};

/// The diamonds a rewarded video pays; a negative remote value would take diamonds instead.
int JewelsPerRewarded() {
  const int jewels = Stats::Instance().GetDesignerInt(Designer::JewelsPerRewarded);
  if (jewels >= 0) return jewels;
  Log::Warn("remote jewels_per_rewarded = {} is negative; a video pays {}", jewels,
            BuiltInInt(Designer::JewelsPerRewarded));
  return BuiltInInt(Designer::JewelsPerRewarded);
}

/// Tab k pops in after this many seconds.
float TabDelay(int k) { return 0.6f + 0.2f * static_cast<float>(k); }

}  // namespace

WndShopMenu* WndShopMenu::Registered() {
  UIProc* ui = UIProc::Instance();
  return ui ? ui->m_wndShop.get() : nullptr;
}

// True once a shop is registered and its jetpack list has entries; whether the window is on screen
// plays no part in the answer.
bool WndShopMenu::IsOpen() {
  const WndShopMenu* shop = Registered();
  return shop && !shop->m_bntJetPacks.empty();
}

bool WndShopMenu::IsHaveUnlocked() {
  WndShopMenu* shop = Registered();
  return shop && shop->HasAffordableLocked();
}

std::vector<JetPacks>& WndShopMenu::List(Kind kind) {
  switch (kind) {
    case Kind::Jetpack:
      return m_bntJetPacks;
    case Kind::Character:
      return m_bntCharSkins;
    case Kind::Bike:
      break;
  }
  return m_bntBikeSkins;
}

std::vector<bool>& WndShopMenu::Mask(Kind kind) {
  switch (kind) {
    case Kind::Jetpack:
      return m_shopMask;
    case Kind::Character:
      return m_shopCharMask;
    case Kind::Bike:
      break;
  }
  return m_shopBikeMask;
}

// Items count from 0 in the code and from 1 in the remote settings: jetpack 0 has the key
// "jewels_rocket_1".
std::string WndShopMenu::PriceKey(Kind kind, int itemNum) {
  return Joined(Info(kind).priceKey, std::to_string(itemNum + 1));
}

int WndShopMenu::RemotePrice(Kind kind, int itemNum, int defaultPrice) {
  const std::string key = PriceKey(kind, itemNum);
  const int price = Stats::Instance().GetRemoteInt(key, defaultPrice);
  if (price < 0) {
    // A negative price would pay the player for buying.
    Log::Warn("remote price {} = {} is negative; the item costs its own price {}", key, price,
              defaultPrice);
    return defaultPrice;
  }
  return price;
}

// Masks.

namespace {
/// The working form's length: the kind's catalogue array, or the shop's list without a catalogue.
int MaskLength(WndShopMenu::Kind kind, std::size_t listLength) {
  const AssetsContainer* assets = AssetsContainer::Instance;
  if (!assets) return static_cast<int>(listLength);
  return static_cast<int>((assets->*Info(kind).models).size());
}
}  // namespace

void WndShopMenu::GetShopJetpackMask() {
  m_shopMask = SkinMask::Parse(Stats::Instance().JetpackShopMask(),
                               MaskLength(Kind::Jetpack, m_bntJetPacks.size()));
}

void WndShopMenu::GetShopCharMask() {
  m_shopCharMask = SkinMask::Parse(Stats::Instance().CharShopMask(),
                                   MaskLength(Kind::Character, m_bntCharSkins.size()));
}

void WndShopMenu::GetShopBikeMask() {
  m_shopBikeMask = SkinMask::Parse(Stats::Instance().BikeShopMask(),
                                   MaskLength(Kind::Bike, m_bntBikeSkins.size()));
}

void WndShopMenu::LoadMasks() {
  GetShopJetpackMask();
  GetShopCharMask();
  GetShopBikeMask();
}

// Own rebuilds the whole text from the working mask, so the mask must be freshly loaded: an empty
// or stale one would overwrite stored ownership. With flags 1, 0, 0 and item 2, the text stored is
// "101". The character and bike versions follow the same rule.
void WndShopMenu::SetShopMask(int skinToOpen) {
  Stats::Instance().JetpackShopMask(SkinMask::Own(m_shopMask, skinToOpen));
}

void WndShopMenu::SetShopCharMask(int skinToOpen) {
  Stats::Instance().CharShopMask(SkinMask::Own(m_shopCharMask, skinToOpen));
}

void WndShopMenu::SetShopBikeMask(int skinToOpen) {
  Stats::Instance().BikeShopMask(SkinMask::Own(m_shopBikeMask, skinToOpen));
}

// Counting reads the stored text again and so also replaces the working mask, as the two counters
// below do for theirs.
int WndShopMenu::JetpacksUnlockedAmount() {
  GetShopJetpackMask();
  return SkinMask::Count(m_shopMask);
}

int WndShopMenu::CharactersUnlockedAmount() {
  GetShopCharMask();
  return SkinMask::Count(m_shopCharMask);
}

int WndShopMenu::BikesUnlockedAmount() {
  GetShopBikeMask();
  return SkinMask::Count(m_shopBikeMask);
}

// Showing and refreshing.

void WndShopMenu::onShowWnd() {
  Analytics::SendEvent("SHOP_OPEN");
  // The shop takes the whole screen around the rider; its back button brings the menu back.
  if (UIProc* ui = UIProc::Instance()) ui->ShowMainMenu(false);
  if (CameraController::Instance) CameraController::Instance->SetCamOrtographic();
  if (MapController::Instance) MapController::Instance->DisableMap();
  // The data is refreshed before the tabs start to pop in, so the window already shows current
  // prices and ownership when they move.
  RefreshWnd();
  PopInTabs();
  if (CameraScaler::isIPhoneXSeries()) {
    transform().SetLocalScale(glm::vec3(kNotchedScale));
    transform().SetLocalPosition({0.0f, kNotchedY, 0.0f});
  }
}

// Undoes the camera and map changes of onShowWnd. The main menu hidden there is not brought back
// here.
void WndShopMenu::onHideWnd() {
  if (CameraController::Instance) CameraController::Instance->SetCamPerspective();
  if (MapController::Instance) MapController::Instance->ResetMap();
}

void WndShopMenu::PopInTabs() {
  const Ref<Button> tabs[] = {m_btnTab1, m_btnTab2, m_btnTab3};
  for (int k = 0; k < 3; ++k) {
    Button* tab = tabs[k].get();
    if (!tab) continue;
    EffectProc& fx = EffectProc::GetProc(tab->object());
    // Clearing first keeps the effects of an earlier opening from piling up when the shop is shown
    // again quickly.
    fx.ClearEffects();
    fx.Add<zv::Effect>(TabDelay(k));
    fx.Add<FxScale>(1.0f, 1.35f, 0.1f, false);
    fx.Add<FxScale>(1.35f, 1.0f, 0.12f, false);
  }
}

void WndShopMenu::RefreshWnd() {
  ++m_refreshes;
  // Must come before UpdateData and the pulse, which both read the working masks without loading
  // them.
  LoadMasks();
  UpdateData();
  if (Text* label = m_txtFreeDiamonds.get()) {
    label->text = Joined("+", std::to_string(JewelsPerRewarded()));
  }
  PulseAffordableJetpacks();
}

void WndShopMenu::PulseAffordableJetpacks() {
  const int diamonds = Stats::Instance().Diamonds();
  float delay = 0.0f;
  for (std::size_t i = 0; i < m_bntJetPacks.size(); ++i) {
    const JetPacks& entry = m_bntJetPacks[i];
    // Skipped entries add nothing to the delay, so the pulses follow each other without gaps: if
    // only jetpacks 1 and 4 qualify, they start at 0 and 0.1 seconds. A price equal to the balance
    // qualifies.
    if (SkinMask::IsOwned(m_shopMask, static_cast<int>(i)) || entry.price > diamonds) continue;
    if (BuyJetPackButton* button = entry.JetPackButton.get()) {
      EffectProc& fx = EffectProc::GetProc(button->object());
      fx.ClearEffects();
      fx.Add<zv::Effect>(delay);
      fx.Add<FxScale>(1.0f, 1.2f, 0.1f, false);
      fx.Add<FxScale>(1.2f, 1.0f, 0.1f, false);
    }
    delay += 0.1f;
  }
}

// Pushes price, model, ownership and selection into each button of one kind. It trusts the working
// mask as it stands, so callers load or update that first. An entry whose button is gone is
// skipped, and the others keep their item numbers because the number is the list position.
void WndShopMenu::FillList(Kind kind) {
  const KindInfo& info = Info(kind);
  const AssetsContainer* assets = AssetsContainer::Instance;
  const int selected = (Stats::Instance().*info.getSelected)();
  const std::vector<bool>& mask = Mask(kind);
  std::vector<JetPacks>& list = List(kind);
  for (std::size_t i = 0; i < list.size(); ++i) {
    BuyJetPackButton* button = list[i].JetPackButton.get();
    if (!button) continue;
    const int n = static_cast<int>(i);
    const int price = RemotePrice(kind, n, list[i].price);
    const Template* model = nullptr;
    if (assets) {
      const auto& models = assets->*info.models;
      // The pointer leads into the catalogue's own vector, so it holds only while that vector is
      // neither resized nor destroyed. An item beyond the catalogue, or one with an empty slot,
      // leaves it null and the button shows no model.
      if (i < models.size() && models[i]) model = &*models[i];
    }
    const bool owned = SkinMask::IsOwned(mask, n);
    switch (kind) {
      case Kind::Jetpack:
        button->SetJetpackData(n, price, model, owned, n == selected);
        break;
      case Kind::Character:
        button->SetCharData(n, price, model, owned, n == selected);
        break;
      case Kind::Bike:
        button->SetBikeData(n, price, model, owned, n == selected);
        break;
    }
    button->UpdateButton();
  }
}

void WndShopMenu::UpdateData() {
  for (const Kind kind : kKinds) FillList(kind);
  if (Text* balance = m_txtDiamonds.get())
    balance->text = Joined("× ", std::to_string(Stats::Instance().Diamonds()));
  if (UIProc* ui = UIProc::Instance(); ui && ui->m_mainMenu) ui->m_mainMenu->UpdateData(false);
}

// Buying.

bool WndShopMenu::OnClickItem(Kind kind, int itemNum, int price) {
  // Returns false in one case only, when a locked item costs more than the balance. A tap on an
  // owned item skips the payment and the reports but still goes on to wear and select it.
  const KindInfo& info = Info(kind);
  Stats& stats = Stats::Instance();
  LoadMasks();
  // The negative test comes first, because a negative number cast to size_t would turn into a huge
  // one. The result is true so that the caller does not take a bad item number for a lack of
  // diamonds.
  if (itemNum < 0 || static_cast<std::size_t>(itemNum) >= Mask(kind).size()) {
    Log::Error("shop item {} is not in the catalogue: the tap does nothing", itemNum);
    return true;
  }
  const bool owned = SkinMask::IsOwned(Mask(kind), itemNum);
  // The price, the item and wearing it are one purchase: a closed game keeps all or none.
  Stats::Transaction tx;
  if (!owned) {
    // Nothing has been changed at this point, so leaving here keeps balance, mask and selection as
    // they were. With 100 diamonds an item at 100 is sold and leaves 0, while one at 101 is
    // refused.
    if (price > stats.Diamonds()) return false;
    stats.Diamonds(SaturatingAdd(stats.Diamonds(), -price));
    Log::Info("BUY #{}", itemNum);
    Analytics::SendEvent(info.buyEvent, "level", stats.level(), "skin_num", itemNum);
    DeviceAnalytics::SendEvent("skin_unlock", "type", info.unlockType, "level", stats.level(),
                               "skin_num", itemNum);
  }
  // Also reached for an owned item, where marking it again leaves its flag as it was.
  switch (kind) {
    case Kind::Jetpack:
      SetShopMask(itemNum);
      break;
    case Kind::Character:
      SetShopCharMask(itemNum);
      break;
    case Kind::Bike:
      SetShopBikeMask(itemNum);
      break;
  }
  // Without a rider in the scene the item is still bought and stored as selected; only the putting
  // on is left out.
  if (SkinChange* rig = SkinChange::Instance) (rig->*info.wear)(itemNum);
  (stats.*info.setSelected)(itemNum);
  // No new load is needed before the redraw, since the setters above changed the working mask
  // along with the stored text.
  UpdateData();
  return true;
}

// Loads the masks itself, so it can be asked while the window has never been shown. It walks the
// three lists side by side by position and stops at the first locked item the balance covers.
bool WndShopMenu::HasAffordableLocked() {
  LoadMasks();
  const int diamonds = Stats::Instance().Diamonds();
  // Entry i of a kind whose list is shorter than the jetpack list counts as nothing to buy.
  const auto affordable = [diamonds](const std::vector<JetPacks>& list,
                                     const std::vector<bool>& mask, std::size_t i) {
    return i < list.size() && !SkinMask::IsOwned(mask, static_cast<int>(i)) &&
           list[i].price <= diamonds;
  };
  for (std::size_t i = 0; i < m_bntJetPacks.size(); ++i) {
    if (affordable(m_bntJetPacks, m_shopMask, i) || affordable(m_bntCharSkins, m_shopCharMask, i) ||
        affordable(m_bntBikeSkins, m_shopBikeMask, i)) {
      return true;
    }
  }
  return false;
}

// Free diamonds.

void WndShopMenu::onClickDiamondsRewarded() {
  // The video can outlast the window, so the callback holds a Ref and tests it before use. The
  // diamonds are paid through Stats either way, and only the redraw of the shop depends on the
  // window still being there.
  Ref<WndShopMenu> self(this);
  ADs::ShowRewardedVideo([self](int) {
    Stats& stats = Stats::Instance();
    Analytics::SendEvent("REWARDED_OK", "placement", kPlacement, "level", stats.level());
    DeviceAnalytics::SendEvent("video_ads_watch", "ad_type", "rewarded", "placement", kPlacement);
    stats.Diamonds(SaturatingAdd(stats.Diamonds(), JewelsPerRewarded()));
    if (WndShopMenu* shop = self.get()) shop->UpdateData();
    // Repeated outside the shop's own update so that the menu shows the new balance even when the
    // shop has gone.
    if (UIProc* ui = UIProc::Instance(); ui && ui->m_mainMenu) ui->m_mainMenu->UpdateData(false);
  });
  // Done on the tap itself and not in the reward callback, so the button loses its selection even
  // if no reward follows.
  if (EventSystem* events = EventSystem::current) events->SetSelectedGameObject(nullptr);
}

}  // namespace zv
