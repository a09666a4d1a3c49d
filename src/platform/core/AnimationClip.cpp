/*
 * Turns sparse keys per bone into a pose at a given time by interpolating between the two keys
 * around it. Adding a key creates the bone's curve on first use and keeps its keys sorted by time,
 * which the binary searches at sampling rely on. Sampling maps playback time into the clip, then
 * reads rotation and position separately, so the two may be keyed at different times.
 */
#include "platform/core/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace zv {
namespace {

/// Keeps `keys` sorted by time; a key at the time of an existing one replaces it.
template <typename Key>
void InsertKey(std::vector<Key>& keys, const Key& key) {
  // Finds the first key not earlier than the new one: either the key to overwrite or the place to
  // insert before, so keys may arrive in any order.
  auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                             [](const Key& k, float t) { return k.time < t; });
  if (at != keys.end() && at->time == key.time) {
    *at = key;
  } else {
    keys.insert(at, key);
  }
}

/// The two keys around `t` and the fraction of the way from the first to the second.
template <typename Key>
void Bracket(const std::vector<Key>& keys, float t, const Key*& a, const Key*& b, float& u) {
  // At either end both pointers get the same key and u is 0, which holds the end value. `keys`
  // must not be empty, since its front is read at once.
  if (t <= keys.front().time) {
    a = b = &keys.front();
    u = 0.0f;
    return;
  }
  if (t >= keys.back().time) {
    a = b = &keys.back();
    u = 0.0f;
    return;
  }
  // Here t lies strictly between the first and last key times, so `next` has a predecessor, is not
  // end(), and the divisor is above zero. Keys at 0, 1 and 3 s with t = 2 give the keys at 1 and 3
  // and u = 0.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float value, const Key& k) { return value < k.time; });
  b = &*next;
  a = &*(next - 1);
  u = (t - a->time) / (b->time - a->time);
}

}  // namespace

BoneCurve& AnimationClip::CurveFor(const std::string& path) {
  if (auto index = FindCurve(path)) return m_curves[*index];
  m_curves.push_back(BoneCurve{.path = path});
  // The reference points into m_curves, so it holds only until another curve is added.
  return m_curves.back();
}

void AnimationClip::AddRotationKey(const std::string& path, float time, const glm::quat& rotation) {
  BoneCurve& curve = CurveFor(path);
  if (!curve.eulerRotations.empty()) {
    Log::Error("Clip '{}': bone '{}' rotates by Euler keys; its quaternion key at {} s is ignored",
               name, path, time);
    return;
  }
  InsertKey(curve.rotations, RotationKey{time, glm::normalize(rotation)});
}

void AnimationClip::AddEulerKey(const std::string& path, float time, const glm::vec3& degrees) {
  BoneCurve& curve = CurveFor(path);
  if (!curve.rotations.empty()) {
    Log::Error("Clip '{}': bone '{}' rotates by quaternion keys; its Euler key at {} s is ignored",
               name, path, time);
    return;
  }
  InsertKey(curve.eulerRotations, EulerKey{time, degrees});
}

void AnimationClip::AddPositionKey(const std::string& path, float time, const glm::vec3& position) {
  InsertKey(CurveFor(path).positions, PositionKey{time, position});
}

std::optional<std::size_t> AnimationClip::FindCurve(const std::string& path) const {
  for (std::size_t i = 0; i < m_curves.size(); ++i) {
    if (m_curves[i].path == path) return i;
  }
  return std::nullopt;
}

float AnimationClip::ClipTime(float time, bool looping) const {
  if (!(length > 0.0f)) return 0.0f;
  if (!looping) return std::clamp(time, 0.0f, length);
  float wrapped = std::fmod(time, length);
  // fmod keeps the sign of the time: -0.5 s in a 2 s clip gives -0.5, which becomes 1.5.
  if (wrapped < 0.0f) wrapped += length;
  // fmod of a value just below a multiple of the length may round up to the length itself.
  return wrapped >= length ? 0.0f : wrapped;
}

BonePose AnimationClip::SampleCurve(std::size_t curve, float clipTime) const {
  BonePose pose;
  if (curve >= m_curves.size()) return pose;
  const BoneCurve& c = m_curves[curve];
  float u = 0.0f;
  if (!c.rotations.empty()) {
    const RotationKey* a = nullptr;
    const RotationKey* b = nullptr;
    Bracket(c.rotations, clipTime, a, b, u);
    pose.rotation = glm::slerp(a->rotation, b->rotation, u);
  } else if (!c.eulerRotations.empty()) {
    const EulerKey* a = nullptr;
    const EulerKey* b = nullptr;
    Bracket(c.eulerRotations, clipTime, a, b, u);
    // Angles are mixed before the conversion, so 0 to 360 degrees passes through 180 at u = 0.5;
    // as quaternions both ends would be the same rotation.
    pose.rotation = Transform::FromEuler(glm::mix(a->degrees, b->degrees, u));
  }
  if (!c.positions.empty()) {
    const PositionKey* a = nullptr;
    const PositionKey* b = nullptr;
    Bracket(c.positions, clipTime, a, b, u);
    pose.position = glm::mix(a->position, b->position, u);
  }
  return pose;
}

BonePose AnimationClip::Sample(const std::string& path, float time) const {
  auto index = FindCurve(path);
  if (!index) return {};
  return SampleCurve(*index, ClipTime(time, loop));
}

}  // namespace zv
