#include "content/MainMenuLayout.h"

#include "content/UiBuilder.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "shop/HatMenu.h"
#include "ui/UIProc.h"
#include "ui/WndMainMenu.h"
#include "ui/wndSettings.h"

namespace zv {

WndMainMenu& BuildMainMenu(UIProc& proc, Object& root) {
  namespace colors = ui::colors;
  auto& menu = ui::MakeWindow<WndMainMenu>(root, "WndMainMenu", false);
  Button& settings = ui::MakeButton(menu.object(), "BtnSettings", {1.0f, 1.0f}, {-110.0f, -110.0f},
                                    {150.0f, 150.0f}, "", colors::kButtonAlt);
  settings.object().GetComponent<Image>()->picture = "gear";
  Ref<UIProc> ref(&proc);
  settings.onClick.AddListener([ref] {
    if (ref && ref->m_wndSettings) ref->m_wndSettings->Show(true);
  });
  Text& hint = ui::Label(menu.object(), "TxtTapToPlay", {0.5f, 0.0f}, {0.0f, 420.0f}, {900.0f, 130.0f},
                         "TAP TO PLAY", 88.0f);
  hint.bold = true;
  hint.outline = {0.0f, 0.0f, 0.0f, 0.7f};
  // The hats counter: its visibility rules come with the main menu's side buttons.
  Button& hats = ui::MakeButton(menu.object(), "BtnHats", {0.0f, 1.0f}, {110.0f, -300.0f},
                                {150.0f, 150.0f}, "", colors::kButtonAlt);
  Image& hatIcon = *hats.object().GetComponent<Image>();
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
  proc.m_mainMenu = Ref<WndMainMenu>(&menu);
  return menu;
}

}  // namespace zv
