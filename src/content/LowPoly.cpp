/*
 * Places primitive parts, bars and groups under a parent object, and hands out one material per
 * colour. Bar builds on Piece and then turns the part. SharedPaint keeps its materials for the
 * life of the program.
 */
#include "content/LowPoly.h"

#include <map>
#include <tuple>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshBuilders.h"

namespace zv {

Object& Piece(Object& parent, const char* name, MeshRenderer::Shape shape, glm::vec3 at,
              glm::vec3 size, const std::shared_ptr<Material>& paint, glm::vec3 euler) {
  Object& part = AddMesh(parent, name, shape, at, glm::vec3(1.0f), paint, euler);
  part.transform().SetLocalScale(size);
  return part;
}

Object& Bar(Object& parent, const char* name, glm::vec3 a, glm::vec3 b, float thickness,
            const std::shared_ptr<Material>& paint) {
  const glm::vec3 d = b - a;
  const float length = glm::length(d);
  Object& part = Piece(parent, name, MeshRenderer::Shape::Box, 0.5f * (a + b),
                       {thickness, thickness, length}, paint);
  if (length < 1e-6f) return part;
  const glm::vec3 forward = d / length;
  glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
  // A vertical bar is parallel to the up vector, so the cross product vanishes and could not be
  // normalized. From (0,0,0) to (0,2,0), forward is (0,1,0), right becomes (1,0,0) and the third
  // axis (0,0,-1).
  if (glm::dot(right, right) < 1e-8f) right = glm::vec3(1.0f, 0.0f, 0.0f);
  right = glm::normalize(right);
  part.transform().SetLocalRotation(
      glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward)));
  return part;
}

const std::shared_ptr<Material>& SharedPaint(glm::vec4 color) {
  // Colours match only on exactly equal components. Changing a returned material recolours every
  // part that shares it.
  static std::map<std::tuple<float, float, float, float>, std::shared_ptr<Material>> paints;
  auto& paint = paints[{color.r, color.g, color.b, color.a}];
  if (!paint) paint = Paint(color);
  return paint;
}

Object& Group(Object& parent, const char* name, glm::vec3 at, glm::vec3 euler) {
  Object& group = parent.scene().CreateObject(name, &parent);
  group.transform().SetLocalPosition(at);
  group.transform().SetLocalEulerAngles(euler);
  return group;
}

}  // namespace zv
