#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/AnimationClip.h"

namespace zv {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
/// "float", "int", "bool" or "trigger", for log lines.
const char* AnimatorParameterTypeName(AnimatorParameterType type);

/// A named parameter of a state machine with its starting value (the field of its type).
struct AnimatorParameter {
  std::string name{};
  AnimatorParameterType type = AnimatorParameterType::Int;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

/// A named state that plays one clip.
struct AnimatorState {
  std::string name{};
  /// Null: a state that writes no bones.
  std::shared_ptr<const AnimationClip> clip{};
  /// Playback speed of the state, on top of the animator's own.
  float speed = 1.0f;
  /// Unset: the clip's own loop flag.
  std::optional<bool> loop{};
};

/// If/IfNot test a bool (If also a trigger); Equals, NotEquals, Greater and Less test an int
/// against the threshold; Greater and Less test a float.
enum class AnimatorConditionMode { If, IfNot, Equals, NotEquals, Greater, Less };

struct AnimatorCondition {
  std::string parameter{};
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

/// A transition between two states; it fires when all its conditions hold and, with an exit
/// time, when the source state's normalised time reaches it.
struct AnimatorTransition {
  /// The source state; empty for a transition from any state.
  std::string from{};
  std::string to{};
  std::vector<AnimatorCondition> conditions{};
  /// Normalised time of the source state (1 = one pass of its clip). Below 1 on a looping
  /// state it is met once per loop, as the state passes that fraction.
  std::optional<float> exitTime{};
  /// Seconds of cross-fade into the destination; 0 switches at once.
  float duration = 0.0f;
};

/// The data of an animation state machine: parameters with defaults, states, the default state
/// and the transitions. One controller is shared by many animators, each with its own
/// parameter values and current state. Add parameters and states before the transitions that
/// name them; invalid entries are refused with a log line.
class AnimatorController {
 public:
  /// A condition resolved to its parameter's index.
  struct Condition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
  };
  /// A transition resolved to state and parameter indices; `from` is -1 for any state.
  struct Transition {
    int from = -1;
    int to = -1;
    std::vector<Condition> conditions{};
    std::optional<float> exitTime{};
    float duration = 0.0f;
  };

  explicit AnimatorController(std::string controllerName = {}) : name(std::move(controllerName)) {}

  /// Named in log lines.
  std::string name;

  bool AddInt(const std::string& parameter, int defaultValue = 0);
  bool AddBool(const std::string& parameter, bool defaultValue = false);
  bool AddFloat(const std::string& parameter, float defaultValue = 0.0f);
  bool AddTrigger(const std::string& parameter);
  /// Adds a parameter; a duplicate name is refused (false) with a log line.
  bool AddParameter(AnimatorParameter parameter);
  /// Adds a state; the first one becomes the default state. A duplicate name is refused.
  bool AddState(AnimatorState state);
  /// Makes an existing state the default state.
  bool SetDefaultState(const std::string& state);
  /// Adds a transition; one naming an unknown state or parameter, or testing a parameter in a
  /// way its type does not allow, is refused (false) with a log line.
  bool AddTransition(const AnimatorTransition& transition);

  /// Index of the state or parameter by name, or -1.
  int FindState(const std::string& state) const;
  int FindParameter(const std::string& parameter) const;

  const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
  const std::vector<AnimatorState>& states() const { return m_states; }
  /// In the order they were added; an animator tries those from any state first.
  const std::vector<Transition>& transitions() const { return m_transitions; }
  /// Index of the default state, or -1 while there is no state.
  int defaultState() const { return m_defaultState; }
  /// Grows with every accepted change, so animators notice a controller built further.
  std::uint64_t revision() const { return m_revision; }

 private:
  std::vector<AnimatorParameter> m_parameters;
  std::vector<AnimatorState> m_states;
  std::vector<Transition> m_transitions;
  int m_defaultState = -1;
  std::uint64_t m_revision = 0;
};

}  // namespace zv
