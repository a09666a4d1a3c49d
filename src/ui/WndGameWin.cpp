/*
 * Fills the level-complete screen and runs its one-time social-page button. Show and
 * onClickInstagram meet in one stored key: an accepted click writes it, and a later Show that
 * finds it keeps the button hidden.
 */
#include "ui/WndGameWin.h"

#include <string>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Platform.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/Text.h"
#include "progress/Stats.h"
#include "services/Analytics.h"
#include "services/DeviceAnalytics.h"
#include "ui/UiConfig.h"

namespace zv {

void WndGameWin::Show(int level) {
  m_level = level;
  Show(true);
  if (m_txtLevel)
    m_txtLevel->text = Localizer::TrFormat("LEVEL {0}\nCOMPLETED!", {std::to_string(level)});
  const Stats& stats = Stats::Instance();
  if (m_btnInstagram) {
    // The text above uses the level passed in, while the button goes by the stored level.
    m_btnInstagram->SetActive(!stats.HasParam(kPressedKey) && stats.level() >= kSocialFromLevel);
  }
}

void WndGameWin::onClickInstagram() {
  Stats& stats = Stats::Instance();
  const std::string url = stats.GetRemoteStr("url_instargam", UiConfig::SocialPageUrl());
  if (!Device::IsOpenableUrl(url)) {
    Log::Error("social page: '{}' is not an http or https address; nothing is opened",
               url.substr(0, 80));
    // Returning before the key is written leaves the button on offer for another press.
    return;
  }
  if (Device* device = Platform::Services().device) device->OpenURL(url);
  stats.SetParam(kPressedKey, 1);
  if (m_btnInstagram) m_btnInstagram->SetActive(false);
  Analytics::SendEvent("click_instargam");
  DeviceAnalytics::SendEvent("click_instargam");
}

}  // namespace zv
