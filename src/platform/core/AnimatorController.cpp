/*
 * Builds the tables of an animation state machine and resolves the names in each transition to
 * indices at the moment it is added. States and parameters are only ever appended, which keeps
 * indices already stored in transitions valid. Each Add call checks its input first and returns
 * false with the tables unchanged when a check fails; an accepted change ends by raising
 * m_revision. States and parameters must therefore be added before a transition that names them.
 */
#include "platform/core/AnimatorController.h"

#include <utility>

#include "platform/core/Log.h"

namespace zv {

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  // Reached only by a value that matches no enumerator. With no default label, a compiler that
  // checks enum switches can point out a type added later.
  return "?";
}

namespace {

// Decides per type which tests AddTransition accepts. Equals suits an Int but is refused for a
// Float, where rounding makes exact matches unreliable, and a Trigger can be tested for being set
// but not for being unset.
bool ModeFitsType(AnimatorConditionMode mode, AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool:
      return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
    case AnimatorParameterType::Trigger:
      return mode == AnimatorConditionMode::If;
    case AnimatorParameterType::Int:
      return mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEquals ||
             mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    case AnimatorParameterType::Float:
      return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
  }
  return false;
}

}  // namespace

// Only the default field matching the type is filled in; the others keep their initialisers. The
// same holds for the Bool and Float versions.
bool AnimatorController::AddInt(const std::string& parameter, int defaultValue) {
  return AddParameter(
      {.name = parameter, .type = AnimatorParameterType::Int, .defaultInt = defaultValue});
}

bool AnimatorController::AddBool(const std::string& parameter, bool defaultValue) {
  return AddParameter(
      {.name = parameter, .type = AnimatorParameterType::Bool, .defaultBool = defaultValue});
}

bool AnimatorController::AddFloat(const std::string& parameter, float defaultValue) {
  return AddParameter(
      {.name = parameter, .type = AnimatorParameterType::Float, .defaultFloat = defaultValue});
}

bool AnimatorController::AddTrigger(const std::string& parameter) {
  return AddParameter({.name = parameter, .type = AnimatorParameterType::Trigger});
}

bool AnimatorController::AddParameter(AnimatorParameter parameter) {
  if (FindParameter(parameter.name) >= 0) {
    Log::Error("Animator controller '{}': parameter '{}' exists already; the second is ignored",
               name, parameter.name);
    return false;
  }
  // The move comes last because the duplicate check and the log line still read the name.
  m_parameters.push_back(std::move(parameter));
  ++m_revision;
  return true;
}

bool AnimatorController::AddState(AnimatorState state) {
  if (FindState(state.name) >= 0) {
    Log::Error("Animator controller '{}': state '{}' exists already; the second is ignored", name,
               state.name);
    return false;
  }
  m_states.push_back(std::move(state));
  // Only the first accepted state finds -1 here, and index 0 is the entry just pushed. Later
  // states leave the default alone, including one chosen through SetDefaultState.
  if (m_defaultState < 0) m_defaultState = 0;
  ++m_revision;
  return true;
}

bool AnimatorController::SetDefaultState(const std::string& state) {
  const int index = FindState(state);
  if (index < 0) {
    // With no states yet m_defaultState is -1 and must not index the vector, so the log shows an
    // empty name instead.
    Log::Error("Animator controller '{}': no state '{}' to make the default; it stays '{}'", name,
               state, m_defaultState >= 0 ? m_states[m_defaultState].name : std::string{});
    return false;
  }
  m_defaultState = index;
  ++m_revision;
  return true;
}

bool AnimatorController::AddTransition(const AnimatorTransition& transition) {
  // Filled in locally and stored only after every check has passed, so a bad third condition
  // leaves no half-built transition behind.
  Transition resolved;
  // An empty source keeps `from` at -1, meaning any state. FindState also returns -1 for an
  // unknown name, so that case has to be refused here or a misspelt source would fire from
  // everywhere.
  if (!transition.from.empty()) {
    resolved.from = FindState(transition.from);
    if (resolved.from < 0) {
      Log::Error("Animator controller '{}': transition from unknown state '{}' is ignored", name,
                 transition.from);
      return false;
    }
  }
  resolved.to = FindState(transition.to);
  if (resolved.to < 0) {
    Log::Error("Animator controller '{}': transition to unknown state '{}' is ignored", name,
               transition.to);
    return false;
  }
  // An empty list is accepted and gives a transition without conditions.
  for (const AnimatorCondition& condition : transition.conditions) {
    const int parameter = FindParameter(condition.parameter);
    if (parameter < 0) {
      Log::Error(
          "Animator controller '{}': transition to '{}' tests unknown parameter '{}'; "
          "the transition is ignored",
          name, transition.to, condition.parameter);
      return false;
    }
    const AnimatorParameterType type = m_parameters[parameter].type;
    if (!ModeFitsType(condition.mode, type)) {
      Log::Error(
          "Animator controller '{}': transition to '{}' tests {} parameter '{}' in a way "
          "its type does not allow; the transition is ignored",
          name, transition.to, AnimatorParameterTypeName(type), condition.parameter);
      return false;
    }
    resolved.conditions.push_back({parameter, condition.mode, condition.threshold});
  }
  resolved.exitTime = transition.exitTime;
  // Negative durations become 0, and so does NaN, because its comparison with 0 is false.
  resolved.duration = transition.duration > 0.0f ? transition.duration : 0.0f;
  m_transitions.push_back(std::move(resolved));
  ++m_revision;
  return true;
}

// A linear search by exact, case-sensitive name. AddState refuses duplicates, so the first match
// is the only one.
int AnimatorController::FindState(const std::string& state) const {
  for (std::size_t i = 0; i < m_states.size(); ++i) {
    if (m_states[i].name == state) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(const std::string& parameter) const {
  for (std::size_t i = 0; i < m_parameters.size(); ++i) {
    if (m_parameters[i].name == parameter) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace zv
