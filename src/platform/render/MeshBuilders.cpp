/*
 * Builds model parts as child objects in the parent's scene and returns each one for further
 * set-up. AddSolid extends AddShape with a collider, while AddMesh attaches a renderer of its own.
 */
#include "platform/render/MeshBuilders.h"

#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

namespace zv {

Object& AddShape(Object& parent, const std::string& name, const glm::vec3& position,
                 const glm::vec3& size) {
  Object& part = parent.scene().CreateObject(name, &parent);
  part.transform().SetLocalPosition(position);
  part.transform().SetLocalScale(size);
  return part;
}

Object& AddMesh(Object& parent, const std::string& name, MeshRenderer::Shape shape,
                const glm::vec3& position, const glm::vec3& size,
                std::shared_ptr<Material> material, const glm::vec3& euler) {
  Object& part = parent.scene().CreateObject(name, &parent);
  part.transform().SetLocalPosition(position);
  part.transform().SetLocalEulerAngles(euler);
  auto& renderer = part.AddComponent<MeshRenderer>();
  renderer.shape = shape;
  // The size goes to the renderer and the part's local scale is not set, unlike in AddShape.
  renderer.size = size;
  renderer.material = std::move(material);
  return part;
}

// Each call makes a separate material; parts that should change colour together must be given the
// same pointer.
std::shared_ptr<Material> Paint(const glm::vec4& color) {
  auto material = std::make_shared<Material>();
  material->SetColor("_Color", color);
  return material;
}

Object& AddSolid(Object& parent, const std::string& name, const glm::vec3& position,
                 const glm::vec3& size) {
  Object& part = AddShape(parent, name, position, size);
  // A unit box: the collider takes the part's scale.
  part.AddComponent<BoxCollider>();
  return part;
}

}  // namespace zv
