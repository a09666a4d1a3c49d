/*
 * Runs a state machine over keyframed clips and writes the resulting pose to the bones. An update
 * catches up with the controller, finds the bones if needed and advances the playback time; it
 * then either carries on a running cross-fade or looks for a transition to start, and writes the
 * pose last. The controller is shared and read-only here, so parameter values, current state and
 * fade progress are held per animator. Parameter setters only store values, which transitions test
 * at a later update. States, parameters and bindings are referred to by index throughout.
 */
#include "platform/core/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace zv {
namespace {

/// A state without a clip, or with a clip of no length, plays as if 1 s long.
constexpr float kEmptyStateLength = 1.0f;

/// Whether the normalised time, moving from `before` to `after`, meets `exitTime`. Below 1 on
/// a looping state it is met each time the state passes that fraction of a loop.
bool ExitTimeMet(float exitTime, bool loops, float before, float after) {
  // From 1 up, or without looping, the exit time is a plain threshold on total playback. Otherwise
  // the floors count how often the fraction has been reached: for 0.75, moving from 1.70 to 1.80
  // gives floor(1.05) = 1 against floor(0.95) = 0, so it is met in that step and not again until
  // 2.75.
  if (!loops || exitTime >= 1.0f) return after >= exitTime;
  return std::floor(after - exitTime) > std::floor(before - exitTime);
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

void Animator::Awake() { m_objectPath = object().path(); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  m_controller = std::move(controller);
  m_synced = false;
  m_values.clear();
  m_state = -1;
  m_next = -1;
  m_bound = false;
  m_bindings.clear();
  m_stateCurves.clear();
  Sync();
}

void Animator::Sync() {
  if (!m_controller) return;
  // The revision tells whether the controller has changed since the last call, so calling this
  // from every setter and update costs little.
  if (m_synced && m_revision == m_controller->revision()) return;
  // A controller only grows, so the values already held stay valid; new parameters start at
  // their defaults and a new clip may name new bones.
  const auto& parameters = m_controller->parameters();
  for (std::size_t i = m_values.size(); i < parameters.size(); ++i) {
    m_values.push_back(
        {parameters[i].defaultFloat, parameters[i].defaultInt, parameters[i].defaultBool});
  }
  // The default state is entered only when nothing plays, so a controller that grows during
  // playback does not restart the animator.
  if (m_state < 0 && m_controller->defaultState() >= 0) {
    EnterState(m_controller->defaultState(), 0.0f);
  }
  m_bound = false;
  m_revision = m_controller->revision();
  m_synced = true;
}

void Animator::ResetParameters() {
  m_values.clear();
  // Forces Sync past its revision check, so that it refills the cleared values even from an
  // unchanged controller. The current state is left as it is.
  m_synced = false;
  Sync();
}

void Animator::EnterState(int state, float time) {
  m_state = state;
  m_time = time;
  // Entering a state also drops any running cross-fade. Both arguments are copies, so a caller may
  // pass m_next and m_nextTime themselves.
  m_next = -1;
  m_nextTime = 0.0f;
  m_fadeElapsed = 0.0f;
  m_fadeDuration = 0.0f;
}

void Animator::Rebind() {
  if (!m_controller) return;
  // Sync enters the default state only when no state is set.
  m_state = -1;
  ResetParameters();  // enters the default state again
  m_bound = false;
}

void Animator::Bind() {
  m_objectPath = object().path();
  m_bindings.clear();
  m_stateCurves.clear();
  // Works in two passes: the first gives each distinct bone path one binding, shared by the clips
  // that name it, and the second builds the lookup rows, whose width is known only once the clips
  // of all states have been read.
  std::map<std::string, int> byPath;
  std::vector<std::vector<std::pair<int, int>>> curvesOfStates;  // (binding, curve) per state
  for (const AnimatorState& state : m_controller->states()) {
    // Added before the clip check, so a state without a clip still gets a row and the rows stay in
    // step with the state indices.
    auto& pairs = curvesOfStates.emplace_back();
    if (!state.clip) continue;
    const auto& curves = state.clip->curves();
    for (std::size_t c = 0; c < curves.size(); ++c) {
      const std::string& path = curves[c].path;
      auto [it, added] = byPath.try_emplace(path, static_cast<int>(m_bindings.size()));
      if (added) {
        Object* bone = path.empty() ? &object() : object().Find(path);
        if (!bone && FirstReport("bone:" + path)) {
          Log::Warn("Animator on '{}': no bone '{}' below it; clip '{}' leaves it unanimated",
                    m_objectPath, path, state.clip->name);
        }
        // A missing bone gets a binding too, with an empty reference that the pose code skips.
        m_bindings.push_back({.path = path, .bone = Ref<Object>(bone)});
      }
      pairs.emplace_back(it->second, static_cast<int>(c));
    }
  }
  for (const auto& pairs : curvesOfStates) {
    // Starts with -1 for every bone, then fills in those the clip animates. With three bindings
    // and a clip whose only curve is for the second, the row is {-1, 0, -1}.
    auto& curveOf = m_stateCurves.emplace_back(m_bindings.size(), -1);
    for (auto [binding, curve] : pairs) curveOf[binding] = curve;
  }
  m_bound = true;
}

const AnimatorParameter* Animator::Parameter(const std::string& name, AnimatorParameterType type,
                                             int& index) const {
  // `index` is set even when the type does not match, so callers may use it only when the returned
  // pointer is not null.
  index = m_controller ? m_controller->FindParameter(name) : -1;
  const AnimatorParameter* parameter = index >= 0 ? &m_controller->parameters()[index] : nullptr;
  if (parameter && parameter->type == type) return parameter;
  if (FirstReport("parameter:" + name)) {
    if (parameter) {
      Log::Warn(
          "Animator on '{}': parameter '{}' is of type {}, not {}; it is neither set nor read",
          Where(), name, AnimatorParameterTypeName(parameter->type),
          AnimatorParameterTypeName(type));
    } else {
      Log::Warn("Animator on '{}': no {} parameter '{}'; it is neither set nor read", Where(),
                AnimatorParameterTypeName(type), name);
    }
  }
  return nullptr;
}

void Animator::SetInteger(const std::string& parameter, int value) {
  Sync();
  int index = -1;
  if (Parameter(parameter, AnimatorParameterType::Int, index)) m_values[index].i = value;
}

int Animator::GetInteger(const std::string& parameter) const {
  int index = -1;
  const AnimatorParameter* p = Parameter(parameter, AnimatorParameterType::Int, index);
  if (!p) return 0;
  // A getter is const and cannot sync, so a parameter added to the controller since the last sync
  // has no value here yet and reads as its default.
  return static_cast<std::size_t>(index) < m_values.size() ? m_values[index].i : p->defaultInt;
}

void Animator::SetBool(const std::string& parameter, bool value) {
  Sync();
  int index = -1;
  if (Parameter(parameter, AnimatorParameterType::Bool, index)) m_values[index].b = value;
}

bool Animator::GetBool(const std::string& parameter) const {
  int index = -1;
  const AnimatorParameter* p = Parameter(parameter, AnimatorParameterType::Bool, index);
  if (!p) return false;
  return static_cast<std::size_t>(index) < m_values.size() ? m_values[index].b : p->defaultBool;
}

void Animator::SetFloat(const std::string& parameter, float value) {
  Sync();
  int index = -1;
  if (Parameter(parameter, AnimatorParameterType::Float, index)) m_values[index].f = value;
}

float Animator::GetFloat(const std::string& parameter) const {
  int index = -1;
  const AnimatorParameter* p = Parameter(parameter, AnimatorParameterType::Float, index);
  if (!p) return 0.0f;
  return static_cast<std::size_t>(index) < m_values.size() ? m_values[index].f : p->defaultFloat;
}

void Animator::SetTrigger(const std::string& parameter) {
  Sync();
  int index = -1;
  if (Parameter(parameter, AnimatorParameterType::Trigger, index)) m_values[index].b = true;
}

void Animator::ResetTrigger(const std::string& parameter) {
  Sync();
  int index = -1;
  if (Parameter(parameter, AnimatorParameterType::Trigger, index)) m_values[index].b = false;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  Sync();
  const int index = m_controller ? m_controller->FindState(state) : -1;
  if (index < 0) {
    if (FirstReport("state:" + state)) {
      Log::Warn("Animator on '{}': no state '{}' to play; it stays in '{}'", Where(), state,
                GetCurrentStateName());
    }
    return;
  }
  // Converts loops to seconds: 0.5 on a 2 s clip starts at 1 s. The bones themselves change at the
  // next update.
  EnterState(index, normalizedTime * StateLength(index));
}

void Animator::Update() {
  Update(updateMode == UpdateMode::UnscaledTime ? time().unscaledDeltaTime() : time().deltaTime());
}

void Animator::Update(float dt) {
  if (!isActiveAndEnabled() || !m_controller) return;
  Sync();
  if (m_state < 0) return;
  if (!m_bound) Bind();
  // A negative frame time counts as 0, but a negative `speed` is kept and plays backwards.
  const float step = std::max(0.0f, dt) * speed;
  if (m_next >= 0) {
    m_time += step * StateSpeed(m_state);
    m_nextTime += step * StateSpeed(m_next);
    // The fade counts elapsed time as positive, so it also finishes when playing backwards. It
    // follows the animator's speed but not the states' own: at speed 2, a 0.4 s fade takes 0.2 s.
    m_fadeElapsed += std::fabs(step);
    // The destination carries on from the time it reached during the fade, so its motion does not
    // jump. No transition is looked for while a fade runs, nor in the update that ends it.
    if (m_fadeElapsed >= m_fadeDuration) EnterState(m_next, m_nextTime);
  } else {
    const float length = StateLength(m_state);
    const float before = m_time / length;
    // The time is left unwrapped so that exit times can count loops; wrapping happens when the
    // clip is sampled.
    m_time += step * StateSpeed(m_state);
    const int transition = PickTransition(before, m_time / length);
    if (transition >= 0) StartTransition(transition);
  }
  WritePose();
}

bool Animator::ConditionHolds(const AnimatorController::Condition& condition) const {
  const Value& v = m_values[condition.parameter];
  const bool isInt =
      m_controller->parameters()[condition.parameter].type == AnimatorParameterType::Int;
  // Integers are compared as floats, which are exact only up to 16777216 in size.
  const float number = isInt ? static_cast<float>(v.i) : v.f;
  switch (condition.mode) {
    case AnimatorConditionMode::If:
      return v.b;
    case AnimatorConditionMode::IfNot:
      return !v.b;
    case AnimatorConditionMode::Equals:
      return number == condition.threshold;
    case AnimatorConditionMode::NotEquals:
      return number != condition.threshold;
    case AnimatorConditionMode::Greater:
      return number > condition.threshold;
    case AnimatorConditionMode::Less:
      return number < condition.threshold;
  }
  return false;
}

int Animator::PickTransition(float before, float after) const {
  const auto& transitions = m_controller->transitions();
  // Transitions from any state come first; they never re-enter the state already playing.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < transitions.size(); ++i) {
      const AnimatorController::Transition& t = transitions[i];
      // A negative `from` marks a transition from any state. Within each pass the first match in
      // the controller's order wins, so that order is the priority.
      if (pass == 0 ? (t.from >= 0 || t.to == m_state) : t.from != m_state) continue;
      if (t.exitTime && !ExitTimeMet(*t.exitTime, StateLoops(m_state), before, after)) continue;
      // A transition without conditions passes this test, and so fires on its exit time alone, or
      // at once if it has none.
      if (std::all_of(t.conditions.begin(), t.conditions.end(),
                      [this](const auto& c) { return ConditionHolds(c); })) {
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

void Animator::StartTransition(int transition) {
  const AnimatorController::Transition& t = m_controller->transitions()[transition];
  // Uses up the triggers this transition tested, so that one SetTrigger fires one transition.
  // Bools keep their value, and triggers that only other transitions test stay set.
  for (const auto& condition : t.conditions) {
    if (m_controller->parameters()[condition.parameter].type == AnimatorParameterType::Trigger) {
      m_values[condition.parameter].b = false;
    }
  }
  // Switching at once also keeps a fade of zero length from starting, which WritePose would divide
  // by.
  if (t.duration <= 0.0f) {
    EnterState(t.to, 0.0f);
    return;
  }
  m_next = t.to;
  m_nextTime = 0.0f;
  m_fadeElapsed = 0.0f;
  m_fadeDuration = t.duration;
  // Taken before this update writes the bones, so it is the pose they were left in before the
  // fade.
  for (Binding& b : m_bindings) {
    if (Object* bone = b.bone.get()) {
      b.fadeRotation = bone->transform().localRotation();
      b.fadePosition = bone->transform().localPosition();
    }
  }
}

float Animator::StateLength(int state) const {
  const auto& clip = m_controller->states()[state].clip;
  return clip && clip->length > 0.0f ? clip->length : kEmptyStateLength;
}

float Animator::StateSpeed(int state) const { return m_controller->states()[state].speed; }

bool Animator::StateLoops(int state) const {
  const AnimatorState& s = m_controller->states()[state];
  // The state's own setting, if it has one, overrides the clip's.
  return s.loop.value_or(s.clip ? s.clip->loop : false);
}

BonePose Animator::SampleState(int state, float time, std::size_t binding) const {
  const int curve = m_stateCurves[state][binding];
  // Rows are filled only from states with a clip, so past this check the clip pointer is not null.
  if (curve < 0) return {};
  const AnimationClip& clip = *m_controller->states()[state].clip;
  return clip.SampleCurve(static_cast<std::size_t>(curve), clip.ClipTime(time, StateLoops(state)));
}

void Animator::WritePose() {
  // The weight of the destination: 0.1 s into a 0.4 s fade gives 0.25, so the source still counts
  // for three quarters.
  const float w = m_next >= 0 ? std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f) : 0.0f;
  for (std::size_t i = 0; i < m_bindings.size(); ++i) {
    Object* bone = m_bindings[i].bone.get();
    if (!bone) continue;
    Transform& t = bone->transform();
    const BonePose from = SampleState(m_state, m_time, i);
    if (m_next < 0) {
      if (from.rotation) t.SetLocalRotation(*from.rotation);
      if (from.position) t.SetLocalPosition(*from.position);
      continue;
    }
    const BonePose to = SampleState(m_next, m_nextTime, i);
    const Binding& b = m_bindings[i];
    // A side that does not animate this part is replaced by the pose saved at the start of the
    // fade, so the bone eases from or to it. A part that neither side animates is not written at
    // all.
    if (from.rotation || to.rotation) {
      t.SetLocalRotation(glm::slerp(from.rotation.value_or(b.fadeRotation),
                                    to.rotation.value_or(b.fadeRotation), w));
    }
    if (from.position || to.position) {
      t.SetLocalPosition(glm::mix(from.position.value_or(b.fadePosition),
                                  to.position.value_or(b.fadePosition), w));
    }
  }
}

std::string Animator::GetCurrentStateName() const {
  if (!m_controller || m_state < 0) return {};
  return m_controller->states()[m_state].name;
}

bool Animator::IsInState(const std::string& state) const {
  return m_controller && m_state >= 0 && m_controller->states()[m_state].name == state;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  if (!m_controller || m_state < 0) return {};
  const AnimatorState& s = m_controller->states()[m_state];
  const float length = StateLength(m_state);
  return {.name = s.name,
          .normalizedTime = m_time / length,
          .length = length,
          .speed = s.speed,
          .loop = StateLoops(m_state)};
}

std::string Animator::GetNextStateName() const {
  if (!m_controller || m_next < 0) return {};
  return m_controller->states()[m_next].name;
}

// insert() reports true only for a key not seen before. Callers prefix the key with its kind, so a
// bone and a state of the same name are each reported.
bool Animator::FirstReport(const std::string& key) const { return m_reported.insert(key).second; }

std::string Animator::Where() const {
  // The path is empty until Awake or Bind has run, yet parameters can be set before that; the
  // controller's name then stands in for it in log lines.
  if (!m_objectPath.empty()) return m_objectPath;
  return m_controller ? m_controller->name : std::string{};
}

}  // namespace zv
