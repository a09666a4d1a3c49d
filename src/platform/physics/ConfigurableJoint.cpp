/*
 * Checks, clamps and stores the settings of a six-axis joint, then reports each accepted change
 * through SettingsChanged. The setters that place the joint frame, meaning anchors, axes and auto
 * configuration, pass true; motions and limits use the default argument. Input that is ignored or
 * refused returns before the report, so the joint keeps its earlier settings.
 */
#include "platform/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace zv {

namespace {
bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void ConfigurableJoint::SetAnchor(const glm::vec3& anchor) {
  if (!Finite(anchor)) return;
  m_anchor = anchor;
  SettingsChanged(true);
}

void ConfigurableJoint::SetConnectedAnchor(const glm::vec3& anchor) {
  if (!Finite(anchor)) return;
  // Leaves the auto configuration flag as it is; turning that off is a separate call.
  m_connectedAnchor = anchor;
  SettingsChanged(true);
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool on) {
  m_autoConnectedAnchor = on;
  SettingsChanged(true);
}

void ConfigurableJoint::SetAxis(const glm::vec3& axis) {
  // A vector this short gives no dependable direction. Accepted axes are stored as given, not
  // normalised.
  if (!Finite(axis) || glm::length(axis) < 1e-6f) {
    Log::Warn("physics: joint axis on '{}' refused", object().path());
    return;
  }
  m_axis = axis;
  SettingsChanged(true);
}

void ConfigurableJoint::SetSecondaryAxis(const glm::vec3& axis) {
  if (!Finite(axis) || glm::length(axis) < 1e-6f) {
    Log::Warn("physics: joint secondary axis on '{}' refused", object().path());
    return;
  }
  m_secondaryAxis = axis;
  SettingsChanged(true);
}

void ConfigurableJoint::SetXMotion(JointMotion m) {
  m_linear[0] = m;
  SettingsChanged();
}
void ConfigurableJoint::SetYMotion(JointMotion m) {
  m_linear[1] = m;
  SettingsChanged();
}
void ConfigurableJoint::SetZMotion(JointMotion m) {
  m_linear[2] = m;
  SettingsChanged();
}

void ConfigurableJoint::SetLinearLimit(float limit) {
  // Unlike the angular limits, a value that is not finite sets 0 here instead of keeping the old
  // limit; -2 also becomes 0.
  m_linearLimit = std::isfinite(limit) ? std::max(0.0f, limit) : 0.0f;
  SettingsChanged();
}

void ConfigurableJoint::SetAngularXMotion(JointMotion m) {
  m_angular[0] = m;
  SettingsChanged();
}
void ConfigurableJoint::SetAngularYMotion(JointMotion m) {
  m_angular[1] = m;
  SettingsChanged();
}
void ConfigurableJoint::SetAngularZMotion(JointMotion m) {
  m_angular[2] = m;
  SettingsChanged();
}

void ConfigurableJoint::SetAngularXLimits(float low, float high) {
  if (!std::isfinite(low) || !std::isfinite(high)) return;
  // Swapping comes before clamping, so the stored low never exceeds the high: (30, -200) becomes
  // (-200, 30), then (-177, 30).
  if (low > high) {
    Log::Warn("physics: joint on '{}': low x limit {} above high {}; swapped", object().path(), low,
              high);
    std::swap(low, high);
  }
  m_lowAngularX = std::clamp(low, -177.0f, 177.0f);
  m_highAngularX = std::clamp(high, -177.0f, 177.0f);
  SettingsChanged();
}

void ConfigurableJoint::SetAngularYLimit(float limit) {
  if (!std::isfinite(limit)) return;
  // One value serves both directions, hence no negative range: 120 is stored as 89 and -5 as 0.
  m_angularY = std::clamp(limit, 0.0f, 89.0f);
  SettingsChanged();
}

void ConfigurableJoint::SetAngularZLimit(float limit) {
  if (!std::isfinite(limit)) return;
  m_angularZ = std::clamp(limit, 0.0f, 177.0f);
  SettingsChanged();
}

}  // namespace zv
