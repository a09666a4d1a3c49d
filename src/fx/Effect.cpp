#include "fx/Effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace zv {

namespace {
/// Summed frame deltas and float durations differ by rounding: an effect that is this close to
/// its end has ended, so that it ends in the frame its time is due.
constexpr double kEndSlack = 1e-5;
}  // namespace

Effect::Effect(float fxTime, bool nextFlag) : next(nextFlag), effectTime(fxTime) {
  s_live.fetch_add(1, std::memory_order_relaxed);
}

double Effect::Now() const { return m_clock ? m_clock->time : 0.0; }

void Effect::Start() {
  start = true;
  timeStart = Now();
  onStart();
}

double Effect::Age() const { return start ? Now() - timeStart : 0.0; }

float Effect::GetLifeTime() const { return static_cast<float>(Age()); }

bool Effect::IsEnd() const {
  return effectTime >= 0.0f && Age() + kEndSlack >= static_cast<double>(effectTime);
}

float Effect::GetCoeff() const {
  if (effectTime < 0.0f) return 0.0f;
  // The end frame (and a zero duration) is exactly at the end value.
  if (IsEnd()) return 1.0f;
  const double r = Age() / static_cast<double>(effectTime);
  if (r < 0.0) return 0.0f;
  return static_cast<float>(std::sin(std::min(r, 1.0) * std::numbers::pi / 2.0));
}

float Effect::TimeLeft() const {
  const float left = std::min(effectTime - GetLifeTime(), effectTime);
  return std::max(left, 0.0f);
}

void Effect::SetTargetObj(Object* obj) {
  target = obj;
  subTarget.reset();
  m_subTargetLooked = false;
}

Object* Effect::GetTargetObj() {
  Object* root = target.get();
  if (targetObjName.empty() || !root) return root;
  if (!m_subTargetLooked || m_subTargetName != targetObjName) {
    m_subTargetLooked = true;
    m_subTargetName = targetObjName;
    subTarget.reset();
    for (Object* c : root->children()) {
      if (c->name() == targetObjName && !c->destroying()) {
        subTarget = c;
        break;
      }
    }
  }
  return subTarget.get();
}

}  // namespace zv
