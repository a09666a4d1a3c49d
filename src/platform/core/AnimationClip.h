#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zv {

/// A rotation keyframe, interpolated to the next one by the shortest arc.
struct RotationKey {
  float time = 0.0f;  ///< seconds into the clip
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A rotation keyframe in Euler degrees (z, then x, then y, as Transform reads them),
/// interpolated angle by angle, so a key of 0 followed by one of 360 turns a full circle.
struct EulerKey {
  float time = 0.0f;
  glm::vec3 degrees{0.0f};
};

/// A local position keyframe, interpolated linearly.
struct PositionKey {
  float time = 0.0f;
  glm::vec3 position{0.0f};
};

/// The keyframes of one bone: a descendant of the animated object by a "/"-separated path of
/// child names ("" is the animated object itself). A curve rotates either by quaternion keys
/// or by Euler keys, never both; position keys are optional.
struct BoneCurve {
  std::string path{};
  std::vector<RotationKey> rotations{};
  std::vector<EulerKey> eulerRotations{};
  std::vector<PositionKey> positions{};
};

/// What a clip says about one bone at one time; a part the curve does not animate is empty.
struct BonePose {
  std::optional<glm::quat> rotation{};
  std::optional<glm::vec3> position{};
};

/// Keyframed local rotations and positions of the bones below an animated object: clip data,
/// shared by every state and animator that plays it. Before its first key a curve holds the
/// first key's value, after its last key the last one's.
class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string clipName, float clipLength, bool clipLoops)
      : name(std::move(clipName)), length(clipLength), loop(clipLoops) {}

  std::string name;
  /// Seconds; a looping clip wraps at it, a clamped one holds its pose from it on.
  float length = 1.0f;
  bool loop = true;

  /// Adds or replaces (same time) a quaternion rotation key of the bone at `path`. Refused with
  /// a log line when that bone already rotates by Euler keys.
  void AddRotationKey(const std::string& path, float time, const glm::quat& rotation);
  /// Adds or replaces an Euler rotation key in degrees. Refused with a log line when that bone
  /// already rotates by quaternion keys.
  void AddEulerKey(const std::string& path, float time, const glm::vec3& degrees);
  /// Adds or replaces a local position key.
  void AddPositionKey(const std::string& path, float time, const glm::vec3& position);

  const std::vector<BoneCurve>& curves() const { return m_curves; }
  /// The index of the curve of `path`, or nullopt when the clip does not animate that bone.
  std::optional<std::size_t> FindCurve(const std::string& path) const;

  /// Clip time for `time` seconds of playback: wrapped into [0, length) when `looping`,
  /// otherwise clamped to [0, length]. A clip of no length always reads at 0.
  float ClipTime(float time, bool looping) const;
  /// The pose of curve `curve` at clip time `clipTime` (already wrapped or clamped).
  BonePose SampleCurve(std::size_t curve, float clipTime) const;
  /// The pose of the bone at `path` after `time` seconds of playback with the clip's own loop
  /// flag; empty parts when the clip does not animate it.
  BonePose Sample(const std::string& path, float time) const;

 private:
  BoneCurve& CurveFor(const std::string& path);

  std::vector<BoneCurve> m_curves;
};

}  // namespace zv
