#include "content/SpecialSkinsLayout.h"

#include "content/UiBuilder.h"
#include "shop/WndShopNewSkins.h"
#include "ui/UIProc.h"

namespace zv {

void BuildSpecialSkins(UIProc& proc, Object& root) {
  proc.m_wndShopNewSkins =
      Ref<WndShopNewSkins>(&ui::MakeWindow<WndShopNewSkins>(root, "WndShopNewSkins", true));
}

}  // namespace zv
