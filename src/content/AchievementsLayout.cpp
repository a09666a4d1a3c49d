#include "content/AchievementsLayout.h"

#include "content/UiBuilder.h"
#include "ui/UIProc.h"
#include "ui/WndAchievements.h"

namespace zv {

void BuildAchievements(UIProc& proc, Object& root) {
  proc.m_wndAchievements =
      Ref<WndAchievements>(&ui::MakeWindow<WndAchievements>(root, "WndAchievements", true));
}

}  // namespace zv
