/*
 * Cycles the rider's hat and unlocks new ones. Stats holds the worn hat and the opened count;
 * regular hats are numbered from 0 and VIP hats are negative. The click and unlock handlers store
 * the choice first, then SetHat dresses the rig and redraws the counter with the icon of the hat
 * that comes next, not the worn one. The total counted in Start caps the unlocking.
 */
#include "shop/HatMenu.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/SkinChange.h"
#include "progress/Saturating.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "world/AssetsContainer.h"

namespace zv {

HatMenu* HatMenu::Instance = nullptr;

HatMenu::HatMenu() { Instance = this; }

HatMenu::~HatMenu() {
  if (Instance == this) Instance = nullptr;
}

void HatMenu::Start() {
  const AssetsContainer* assets = AssetsContainer::Instance;
  if (!assets) Log::Error("no catalogue: the hat menu counts no hats");
  m_maxHats = assets ? static_cast<int>(assets->m_hatSkins.size()) : 0;
  SetHat(Stats::Instance().HatSkin());
}

int HatMenu::VipHats() {
  const AssetsContainer* assets = AssetsContainer::Instance;
  return assets ? static_cast<int>(assets->m_hatSkinsVip.size()) : 0;
}

// With 3 hats opened and 2 VIP hats the ring runs 0, 1, 2, -2, -1 and back to 0. Without VIP hats
// it wraps straight to 0.
int HatMenu::NextHat(int hatNum, int hatsOpened, int vipHats) {
  // Saturating, so a stored number at the top of the int range wraps round the ring instead of
  // overflowing.
  const int next = SaturatingAdd(hatNum, 1);
  return next >= hatsOpened ? -vipHats : next;
}

void HatMenu::SetHat(int hatNum) {
  if (!PlayerController::Instance) return;
  // The rig logs a hat that is not configured and keeps the one it wears.
  if (SkinChange* rig = SkinChange::Instance) rig->SetHat(AssetsContainer::HatTemplate(hatNum));
  const Stats& stats = Stats::Instance();
  const int opened = stats.HatSkinsOpened();
  const int vip = VipHats();
  const HatSkin* next = AssetsContainer::FindHat(NextHat(hatNum, opened, vip));
  UpdateText(SaturatingAdd(opened, vip), SaturatingAdd(m_maxHats, vip),
             next ? next->hatIcon : std::string());
}

void HatMenu::onClickChangeHat() {
  Stats& stats = Stats::Instance();
  const int hat = NextHat(stats.HatSkin(), stats.HatSkinsOpened(), VipHats());
  stats.HatSkin(hat);
  SetHat(hat);
}

void HatMenu::UnlockNewHat() {
  Stats& stats = Stats::Instance();
  const int opened = stats.HatSkinsOpened();
  if (opened >= m_maxHats) return;
  // Numbering starts at 0, so the old count is the new hat's number: with 3 opened, hat 3 is
  // chosen and the count becomes 4. Both are stored before SetHat, which reads the count for its
  // text.
  stats.HatSkin(opened);
  stats.HatSkinsOpened(opened + 1);
  // On the ground the run is over: the next rider wears the new hat.
  if (!Data::s_isGrounded) SetHat(stats.HatSkin());
}

void HatMenu::UpdateText(int openedHats, int maxHats, const std::string& hatIcon) {
  if (Text* text = m_txtHats.get())
    text->text = std::to_string(openedHats) + " / " + std::to_string(maxHats);
  if (Image* image = m_imgHat.get()) image->picture = hatIcon;
}

}  // namespace zv
