#pragma once

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsJoint.h"

namespace zv {

/// How a joint axis may move.
enum class JointMotion { Locked, Limited, Free };

/// A joint with each of its six axes locked, limited or free. The joint frame sits at `anchor`
/// (local to the joint's object) with its x along `axis` and y along `secondaryAxis`; the angular
/// axes are those of the frame. Angular x is limited between the low and high limits, y and z
/// symmetrically. Angles are degrees.
class ConfigurableJoint : public PhysicsJoint {
 public:
  glm::vec3 anchor() const { return m_anchor; }
  void SetAnchor(const glm::vec3& anchor);
  /// Where the anchor sits in the connected body's local space. With auto configuration (the
  /// default) it is taken from the poses when the joint is made.
  glm::vec3 connectedAnchor() const { return m_connectedAnchor; }
  void SetConnectedAnchor(const glm::vec3& anchor);
  bool autoConfigureConnectedAnchor() const { return m_autoConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool on);
  glm::vec3 axis() const { return m_axis; }
  void SetAxis(const glm::vec3& axis);
  glm::vec3 secondaryAxis() const { return m_secondaryAxis; }
  void SetSecondaryAxis(const glm::vec3& axis);

  JointMotion xMotion() const { return m_linear[0]; }
  JointMotion yMotion() const { return m_linear[1]; }
  JointMotion zMotion() const { return m_linear[2]; }
  void SetXMotion(JointMotion m);
  void SetYMotion(JointMotion m);
  void SetZMotion(JointMotion m);
  /// Distance the limited linear axes may travel either way, metres.
  float linearLimit() const { return m_linearLimit; }
  void SetLinearLimit(float limit);

  JointMotion angularXMotion() const { return m_angular[0]; }
  JointMotion angularYMotion() const { return m_angular[1]; }
  JointMotion angularZMotion() const { return m_angular[2]; }
  void SetAngularXMotion(JointMotion m);
  void SetAngularYMotion(JointMotion m);
  void SetAngularZMotion(JointMotion m);

  float lowAngularXLimit() const { return m_lowAngularX; }
  float highAngularXLimit() const { return m_highAngularX; }
  /// Degrees, each clamped to [-177, 177]; a low limit above the high one is swapped.
  void SetAngularXLimits(float low, float high);
  void SetLowAngularXLimit(float low) { SetAngularXLimits(low, std::max(low, m_highAngularX)); }
  void SetHighAngularXLimit(float high) { SetAngularXLimits(std::min(high, m_lowAngularX), high); }
  float angularYLimit() const { return m_angularY; }
  /// Degrees either way, clamped to [0, 89].
  void SetAngularYLimit(float limit);
  float angularZLimit() const { return m_angularZ; }
  /// Degrees either way, clamped to [0, 177].
  void SetAngularZLimit(float limit);

 private:
  glm::vec3 m_anchor{0.0f};
  glm::vec3 m_connectedAnchor{0.0f};
  bool m_autoConnectedAnchor = true;
  glm::vec3 m_axis{1.0f, 0.0f, 0.0f};
  glm::vec3 m_secondaryAxis{0.0f, 1.0f, 0.0f};
  JointMotion m_linear[3] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
  float m_linearLimit = 0.0f;
  JointMotion m_angular[3] = {JointMotion::Free, JointMotion::Free, JointMotion::Free};
  float m_lowAngularX = 0.0f;
  float m_highAngularX = 0.0f;
  float m_angularY = 0.0f;
  float m_angularZ = 0.0f;
};

}  // namespace zv
