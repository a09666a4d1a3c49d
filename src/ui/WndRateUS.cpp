/*
 * Decides when the star-rating request may appear and stores how the player answered it. Init has
 * to run before CanShow, because the level it records is the baseline for the levels gained since.
 * Tapping a star keeps the rating and makes the rate button usable; rating or closing then stores
 * the next day on which CanShow may pass.
 */
#include "ui/WndRateUS.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/Stats.h"
#include "services/DeviceAnalytics.h"
#include "services/NativeRateInApp.h"

namespace zv {

namespace {
constexpr const char* kRateNextKey = "rateus_next";
constexpr const char* kShowedKey = "rateus_is_showed";
}  // namespace

void WndRateUS::Init() { m_startLevel = Stats::Instance().level(); }

bool WndRateUS::CanShow(bool force) const {
  if (force) return true;
  const Stats& stats = Stats::Instance();
  return stats.DaysFromStart() >= stats.GetParamInt(kRateNextKey, 0) &&
         !stats.HasParam(kShowedKey) &&
         std::int64_t{stats.level()} - m_startLevel >=
             stats.GetDesignerInt(Designer::InappRateLevel);
}

void WndRateUS::EnableStars(int num) {
  const Object* stars = m_stars.get();
  if (!stars) return;
  for (std::size_t i = 0; i < stars->childCount(); ++i) {
    // With num 3, children 0 to 2 are opaque and the rest dimmed; a child without an Image still
    // uses up its index.
    if (auto* image = stars->child(i)->GetComponent<Image>()) {
      const float alpha = static_cast<int>(i) < num ? 1.0f : kDimStarAlpha;
      image->color = {1.0f, 1.0f, 1.0f, alpha};
    }
  }
}

void WndRateUS::onShowWnd() { EnableStars(0); }

void WndRateUS::onClickRate(int num) {
  m_starsRate = num;
  EnableStars(num);
  if (Button* b = m_btnRateUs.get()) b->interactable = true;
}

void WndRateUS::onClickRateUS() {
  Hide();
  Stats& stats = Stats::Instance();
  stats.SetParam(kRateNextKey, kNever);
  if (m_starsRate >= stats.GetDesignerInt(Designer::InappRateStars)) NativeRateInApp::ShowRate();
  DeviceAnalytics::SendEvent("click_rate_us", "stars", m_starsRate);
}

void WndRateUS::onClickClose() {
  Stats& stats = Stats::Instance();
  const int days = stats.DaysFromStart();
  // Closed on day 1, the request may return on day 2; closed on day 3 or later, it stores kNever.
  stats.SetParam(kRateNextKey, days <= 2 ? days + 1 : kNever);
  Hide();
}

void WndRateUS::CloseMe() { Hide(); }

}  // namespace zv
