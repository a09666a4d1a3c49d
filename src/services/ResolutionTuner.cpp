/*
 * Update turns the wall-clock gap between frames into OnFrame calls, and OnFrame averages them
 * into windows that may lead to Lower or Raise. A scale change ends in Changed, which restarts the
 * window and the wait for settling; once settled, OnFrame has Keep store the scale for the next
 * Awake. These waits run on m_clock, which advances by accepted frames only, so a skipped stall
 * brings neither settling nor a raise closer.
 */
#include "services/ResolutionTuner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/render/RenderScale.h"
#include "platform/store/PrefStore.h"

namespace zv {

ResolutionTuner* ResolutionTuner::Instance = nullptr;

ResolutionTuner::~ResolutionTuner() {
  if (Instance == this) Instance = nullptr;
}

void ResolutionTuner::Awake() {
  Instance = this;
  RenderScale& scale = RenderScale::Current();
  const PrefStore* prefs = Platform::Services().prefs;
  if (!scale.adjustable() || !prefs) return;
  m_kept = prefs->GetInt(kStoreKey, 0);
  if (m_kept <= 0) return;
  scale.SetScale(static_cast<float>(m_kept) / 100.0f);
  Log::Info("drawing at {:.2f}x the page's pixels, as settled last time", scale.scale());
}

void ResolutionTuner::Keep() {
  PrefStore* prefs = Platform::Services().prefs;
  const int hundredths = static_cast<int>(std::lround(RenderScale::Current().scale() * 100.0f));
  if (!prefs || hundredths == m_kept) return;
  m_kept = hundredths;
  prefs->SetInt(kStoreKey, hundredths);
  prefs->Save();
}

void ResolutionTuner::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool ResolutionTuner::Settled() { return !Instance || Instance->settled(); }

bool ResolutionTuner::settled() const {
  const RenderScale& scale = RenderScale::Current();
  if (!scale.adjustable() || scale.atFloor()) return true;
  // Before any change m_lastChange is 0, so the wait counts from the end of the start-up: 2 + 3 =
  // 5 s at the earliest.
  return m_clock >= kStartUp && m_clock - std::max(m_lastChange, kStartUp) >= kSettledAfter;
}

void ResolutionTuner::Update() {
  const auto now = std::chrono::steady_clock::now();
  if (m_lastFrame) OnFrame(std::chrono::duration<double>(now - *m_lastFrame).count());
  m_lastFrame = now;
}

void ResolutionTuner::OnFrame(double seconds) {
  if (!RenderScale::Current().adjustable()) return;
  if (!(seconds > 0.0) || seconds > kLongFrame) return;
  m_clock += seconds;
  if (m_clock < kStartUp) return;
  // Reached on every settled frame; Keep writes only when the scale differs from the stored one.
  if (settled()) Keep();
  m_windowTime += seconds;
  ++m_windowFrames;
  if (m_windowTime < kWindow) return;
  const double average = m_windowTime / m_windowFrames;
  m_windowTime = 0.0;
  m_windowFrames = 0;
  if (average > kSlowFrame) {
    m_fastWindows = 0;
    Lower(average);
    return;
  }
  m_raised = false;  // a raise that keeps the frames fast has proven itself
  // An average between the two limits, such as 20 ms, leaves the scale alone but breaks the run of
  // fast windows.
  m_fastWindows = average < kFastFrame ? m_fastWindows + 1 : 0;
  if (m_fastWindows >= kFastWindows && m_clock - m_lastChange >= m_backoff) Raise();
}

void ResolutionTuner::Lower(double averageFrame) {
  RenderScale& scale = RenderScale::Current();
  if (scale.atFloor()) return;
  // A frame's cost grows with its pixels, the square of the scale: aim at a display frame.
  const double fit = scale.scale() * std::sqrt(kTargetFrame / averageFrame);
  // Rounds down to a whole step: at scale 2.0 with frames of 1/30 s, fit is 1.41 and stepped 1.25.
  // The min below asks for at least one full step down, even from a scale that lies between steps.
  const float stepped = std::floor(static_cast<float>(fit) / kStep) * kStep;
  const float before = scale.scale();
  scale.SetScale(std::min(stepped, before - kStep));
  // m_raised is still set only if no window since the raise passed as fast enough.
  if (m_raised) m_backoff = std::min(kMaxBackoff, m_backoff * 2.0);
  m_raised = false;
  Changed();
  Log::Info("drawing at {:.2f}x the page's pixels (was {:.2f}x: frames of {:.1f} ms)",
            scale.scale(), before, averageFrame * 1000.0);
}

void ResolutionTuner::Changed() {
  // The next window holds only frames drawn at the new scale.
  m_lastChange = m_clock;
  m_windowTime = 0.0;
  m_windowFrames = 0;
  m_fastWindows = 0;
}

void ResolutionTuner::Raise() {
  RenderScale& scale = RenderScale::Current();
  if (scale.scale() >= scale.ceiling()) return;
  const float before = scale.scale();
  scale.SetScale(before + kStep);
  m_raised = true;
  Changed();
  Log::Info("drawing at {:.2f}x the page's pixels (was {:.2f}x: frames to spare)", scale.scale(),
            before);
}

}  // namespace zv
