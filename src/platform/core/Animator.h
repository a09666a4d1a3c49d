#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

/// A snapshot of the state an animator plays on layer 0.
struct AnimatorStateInfo {
  /// Empty when the animator plays nothing.
  std::string name{};
  /// Playback time over the clip length: grows past 1 (by one per loop), also on a clamped clip.
  float normalizedTime = 0.0f;
  /// Clip length in seconds (a state without a clip counts as 1 s long).
  float length = 0.0f;
  /// The state's own speed.
  float speed = 1.0f;
  bool loop = false;

  bool IsName(const std::string& state) const { return !name.empty() && name == state; }
};

/// Plays a shared AnimatorController on the bones below its object: keeps its own parameter
/// values and current state, runs the transitions, and writes the bones' local rotations and
/// positions after every update. Bones are found by path once and held as checked references;
/// a missing one is reported once and left alone. A disabled animator writes nothing and keeps
/// its state, parameters and time until it is enabled again.
class Animator : public Component {
 public:
  enum class UpdateMode {
    Normal,        ///< scaled game time: stops with a time scale of 0
    UnscaledTime,  ///< frame time regardless of the time scale
  };

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  /// Playback speed on top of every state's own; 0 freezes the pose (transitions still fire on
  /// their conditions).
  float speed = 1.0f;
  UpdateMode updateMode = UpdateMode::Normal;

  /// Plays `controller` from its default state with its default parameter values; null stops
  /// the animator writing bones.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return m_controller; }

  /// Parameter access by name. An unknown name, or one of another type, is reported once per
  /// name; a setter then changes nothing and a getter reads 0 or false.
  void SetInteger(const std::string& parameter, int value);
  int GetInteger(const std::string& parameter) const;
  void SetBool(const std::string& parameter, bool value);
  bool GetBool(const std::string& parameter) const;
  void SetFloat(const std::string& parameter, float value);
  float GetFloat(const std::string& parameter) const;
  /// Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
  void SetTrigger(const std::string& parameter);
  void ResetTrigger(const std::string& parameter);

  /// Switches to `state` at once, at `normalizedTime` of its clip, ending any cross-fade.
  /// An unknown state is reported once and changes nothing.
  void Play(const std::string& state, float normalizedTime = 0.0f);
  /// Back to the default state at time 0 with every parameter at its default value (triggers
  /// cleared), and the bones found again by path at the next update.
  void Rebind();

  void Awake() override;
  /// Advances by the frame time of `updateMode`.
  void Update() override;
  /// Advances by `dt` seconds (times `speed`), runs at most one transition, writes the bones.
  /// Does nothing while the animator is disabled or its object inactive.
  void Update(float dt);

  /// The state playing on layer 0; during a cross-fade it is the source state until the fade
  /// ends. Empty without a controller or states.
  std::string GetCurrentStateName() const;
  bool IsInState(const std::string& state) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  bool IsInTransition() const { return m_next >= 0; }
  /// The destination of the running cross-fade, or empty.
  std::string GetNextStateName() const;

 private:
  /// The value of one parameter; a bool or trigger uses `b`.
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  /// One bone that some clip of the controller animates.
  struct Binding {
    std::string path{};
    Ref<Object> bone{};
    /// The bone's pose when the running cross-fade began; a bone that only one side of the
    /// fade animates blends against it.
    glm::quat fadeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 fadePosition{0.0f};
  };

  void Sync();
  void ResetParameters();
  void EnterState(int state, float time);
  void Bind();
  const AnimatorParameter* Parameter(const std::string& name, AnimatorParameterType type,
                                     int& index) const;
  bool ConditionHolds(const AnimatorController::Condition& condition) const;
  int PickTransition(float before, float after) const;
  void StartTransition(int transition);
  float StateLength(int state) const;
  float StateSpeed(int state) const;
  bool StateLoops(int state) const;
  BonePose SampleState(int state, float time, std::size_t binding) const;
  void WritePose();
  bool FirstReport(const std::string& key) const;
  std::string Where() const;

  std::shared_ptr<const AnimatorController> m_controller;
  std::uint64_t m_revision = 0;
  bool m_synced = false;
  std::vector<Value> m_values;

  int m_state = -1;
  float m_time = 0.0f;  // seconds of playback of m_state, state speed included
  int m_next = -1;      // destination of the running cross-fade, or -1
  float m_nextTime = 0.0f;
  float m_fadeElapsed = 0.0f;
  float m_fadeDuration = 0.0f;

  bool m_bound = false;
  std::vector<Binding> m_bindings;
  /// Per state, per binding: the index of the state clip's curve for that bone, or -1.
  std::vector<std::vector<int>> m_stateCurves;
  std::string m_objectPath;  // for log lines, known once bound
  mutable std::set<std::string> m_reported;
};

}  // namespace zv
