/*
 * Once per late update this looks for a child not yet fitted, measures its drawn boxes in this
 * object's space, then rescales and moves the child's direct parts. The child's own transform is
 * only read, so positions pass through matrices between the two spaces.
 */
#include "ui/ModelFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

namespace zv {

namespace {
bool IsNamedShape(const Object& o) {
  return o.name().rfind("Box", 0) == 0 || o.name().rfind("Cylinder", 0) == 0;
}
}  // namespace

ModelFit::Bounds ModelFit::Measure(const Object& model) const {
  Bounds b;
  const glm::mat4 toRoot = glm::inverse(transform().localToWorld());
  std::vector<const Object*> stack{&model};
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    // An inactive object drops its whole subtree, because its children are never pushed.
    if (!o->activeSelf()) continue;
    for (const Object* child : o->children()) stack.push_back(child);
    glm::vec3 box{0.0f};
    if (const auto* renderer = o->GetComponent<MeshRenderer>(); renderer && renderer->enabled()) {
      box = renderer->extent();
    } else if (IsNamedShape(*o)) {
      // A shape known only by its name prefix, with no enabled renderer, counts as a unit cube.
      box = glm::vec3(1.0f);
    } else {
      continue;
    }
    const glm::mat4 m = toRoot * o->transform().localToWorld();
    // The bits of `corner` pick the signs: 5 (binary 101) is +x, -y, +z. All eight corners are
    // needed because a turned box can have its extremes at any of them.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local{(corner & 1 ? 0.5f : -0.5f) * box.x,
                            (corner & 2 ? 0.5f : -0.5f) * box.y,
                            (corner & 4 ? 0.5f : -0.5f) * box.z};
      const glm::vec3 p{m * glm::vec4(local, 1.0f)};
      b.min = b.empty ? p : glm::min(b.min, p);
      b.max = b.empty ? p : glm::max(b.max, p);
      b.empty = false;
    }
  }
  return b;
}

void ModelFit::Fit(Object& model) {
  // Set before the empty check, so a model without drawn parts is not measured again next frame.
  m_fitted = Ref<Object>(&model);
  const Bounds b = Measure(model);
  if (b.empty) return;
  const float height = b.max.y - b.min.y;
  const glm::vec2 extent{b.max.x - b.min.x, b.max.z - b.min.z};
  // Turning about the axis through its middle, the model sweeps the circle of its half diagonal.
  const float radius = 0.5f * glm::length(extent);
  // The tighter limit wins: height 4 in a slot of 2 gives 0.5, then radius 1 against 0.25 lowers
  // it to 0.25. A near-zero size sets no limit.
  float k = 1.0f;
  if (height > 1e-6f) k = m_height / height;
  if (radius > 1e-6f) k = std::min(k, m_radius / radius);
  // The parts scale about the model's base middle, which moves onto the axis at the base height.
  const glm::vec3 base{0.5f * (b.min.x + b.max.x), b.min.y, 0.5f * (b.min.z + b.max.z)};
  const glm::vec3 goal{0.0f, m_baseY, 0.0f};
  const glm::mat4 modelToRoot =
      glm::inverse(transform().localToWorld()) * model.transform().localToWorld();
  const glm::mat4 rootToModel = glm::inverse(modelToRoot);
  const glm::vec3 baseInModel{rootToModel * glm::vec4(base, 1.0f)};
  const glm::vec3 goalInModel{rootToModel * glm::vec4(goal, 1.0f)};
  for (Object* part : model.children()) {
    Transform& t = part->transform();
    t.SetLocalPosition(goalInModel + k * (t.localPosition() - baseInModel));
    t.SetLocalScale(k * t.localScale());
  }
}

void ModelFit::LateUpdate() {
  for (Object* child : object().children()) {
    if (child->destroying() || child == m_fitted.get()) continue;
    Fit(*child);
    break;
  }
}

}  // namespace zv
