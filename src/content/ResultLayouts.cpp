#include "content/ResultLayouts.h"

#include "content/UiBuilder.h"
#include "platform/Object.h"
#include "ui/UIProc.h"
#include "ui/WndGameOver.h"
#include "ui/WndOfflineMoney.h"
#include "ui/wndGameWin.h"

namespace zv {

void BuildResultWindows(UIProc& proc, Object& root) {
  proc.m_wndGameOver = Ref<WndGameOver>(&ui::MakeWindow<WndGameOver>(root, "WndGameOver", true));
  proc.m_wndGameWin = Ref<wndGameWin>(&ui::MakeWindow<wndGameWin>(root, "wndGameWin", true));
  auto& offline = ui::MakeWindow<WndOfflineMoney>(root, "WndOfflineMoney", true);
  offline.object().SetActive(false);
  proc.m_offlineMoney = Ref<WndOfflineMoney>(&offline);
}

}  // namespace zv
