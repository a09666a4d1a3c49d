#include "platform/render/SceneShapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace zv {

namespace {

using Shape = MeshLibrary::Shape;

/// The first tag set on the object or above it.
std::string TagAbove(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (o->tag() != "Untagged") return o->tag();
  }
  return {};
}

bool Contains(const std::string& name, const char* part) {
  return name.find(part) != std::string::npos;
}

/// Flat colours for content without a material: by the object's name first, then by tag.
glm::vec4 ContentColor(const Object& object) {
  const std::string& name = object.name();
  if (Contains(name, "Ground")) return {0.42f, 0.70f, 0.33f, 1.0f};
  if (Contains(name, "Tree")) return {0.20f, 0.52f, 0.24f, 1.0f};
  if (Contains(name, "Building")) return {0.86f, 0.80f, 0.70f, 1.0f};
  if (Contains(name, "Wheel")) return {0.15f, 0.15f, 0.17f, 1.0f};
  if (Contains(name, "Fx")) return {1.0f, 0.55f, 0.12f, 1.0f};
  if (Contains(name, "Jetpack")) return {0.98f, 0.78f, 0.16f, 1.0f};
  if (Contains(name, "Tank")) return {0.80f, 0.82f, 0.86f, 1.0f};
  if (Contains(name, "Hair")) return {0.35f, 0.22f, 0.12f, 1.0f};
  if (Contains(name, "Head") || Contains(name, "Hand") || Contains(name, "Arm")) {
    return {0.96f, 0.78f, 0.62f, 1.0f};
  }
  const std::string tag = TagAbove(object);
  if (tag == "Ground") return {0.42f, 0.70f, 0.33f, 1.0f};
  if (tag == "Road") return {0.52f, 0.52f, 0.55f, 1.0f};
  if (tag == "Obstacle" || tag == "Jumper") return {0.96f, 0.55f, 0.16f, 1.0f};
  if (tag == "Bike") return {0.22f, 0.46f, 0.92f, 1.0f};
  if (tag == "Player") return {0.86f, 0.22f, 0.20f, 1.0f};
  return {0.75f, 0.75f, 0.78f, 1.0f};
}

/// The ground and the bands painted on it, by name or by their own tag.
bool IsGround(const Object& object) {
  return Contains(object.name(), "Ground") || object.tag() == "Ground";
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool IsNamedShape(const Object& object) {
  return StartsWith(object.name(), "Box") || StartsWith(object.name(), "Cylinder");
}

/// Turns the y axis of a primitive onto a capsule's axis.
glm::mat4 AxisTurn(int direction) {
  if (direction == 0) return glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(0, 0, 1));
  if (direction == 2) return glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
  return glm::mat4(1.0f);
}

/// Whether a content shape or a mesh renderer hangs anywhere below `object`.
bool HasShapeBelow(const Object& object) {
  for (const Object* child : object.children()) {
    if (!child->activeSelf()) continue;
    if (IsNamedShape(*child) || child->GetComponent<MeshRenderer>() || HasShapeBelow(*child))
      return true;
  }
  return false;
}

}  // namespace

SceneShapes::SceneShapes(GlRenderer& renderer, glm::vec3 cullEye, float cullDistance)
    : m_renderer(renderer), m_cullEye(cullEye), m_cullDistance(cullDistance) {}

void SceneShapes::QueueTrees(std::vector<Object*> stack) {
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf() || o->destroying() || o->GetComponent<RectTransform>()) continue;
    QueueObject(*o);
    for (Object* child : o->children()) stack.push_back(child);
  }
}

void SceneShapes::QueueObject(Object& object) {
  // The ground is the lowest surface: nothing that shows lies below it, so it casts no shadow.
  m_castsShadow = !IsGround(object);
  // An emitter's particles stand for the effect: its object's stand-in shape is not drawn.
  const bool emits = QueueEmitters(object);
  if (QueueMeshRenderer(object)) return;
  if (QueueColliders(object) || emits) return;
  QueuePanelOrNamedShape(object);
}

bool SceneShapes::QueueEmitters(Object& object) {
  bool emits = false;
  for (const auto& component : object.components()) {
    auto* emitter = dynamic_cast<ParticleEmitter*>(component.get());
    if (!emitter || !emitter->enabled()) continue;
    emits = true;
    for (const ParticleEmitter::Particle& p : emitter->particles()) {
      const glm::vec4 color = emitter->ColorOf(p);
      // A clear particle adds nothing to the picture.
      if (color.a <= 0.0f) continue;
      const glm::vec3 streak =
          emitter->stretch > 0.0f ? emitter->WorldVelocity(p) * emitter->stretch : glm::vec3(0.0f);
      m_renderer.QueueParticle(emitter->WorldPosition(p), emitter->SizeOf(p), color, streak,
                               emitter->additive);
    }
  }
  return emits;
}

bool SceneShapes::QueueMeshRenderer(Object& object) {
  auto* renderer = object.GetComponent<MeshRenderer>();
  if (!renderer || !renderer->enabled()) return false;
  const Transform& t = object.transform();
  const glm::vec3 s = renderer->size;
  if (BeyondFarClip(t, s)) return true;
  const float radius = 0.5f * std::max(s.x, s.z);
  Shape shape = Shape::Box;
  glm::vec3 parameters = s;
  switch (renderer->shape) {
    case MeshRenderer::Shape::Box:
      break;
    case MeshRenderer::Shape::Sphere:
      shape = Shape::Sphere;
      parameters = glm::vec3(0.5f * std::max({s.x, s.y, s.z}), 0.0f, 0.0f);
      break;
    case MeshRenderer::Shape::Capsule:
      shape = Shape::Capsule;
      parameters = {radius, s.y, 0.0f};
      break;
    case MeshRenderer::Shape::Cylinder:
      shape = Shape::Cylinder;
      parameters = {radius, s.y, 0.0f};
      break;
    case MeshRenderer::Shape::Cone:
      shape = Shape::Cone;
      parameters = {radius, s.y, 0.0f};
      break;
    case MeshRenderer::Shape::Pyramid:
      shape = Shape::Pyramid;
      break;
  }
  const glm::vec4 color = renderer->color();
  QueuePrimitive(shape, parameters, t.localToWorld(), color, color.a < 1.0f);
  return true;
}

bool SceneShapes::QueueColliders(Object& object) {
  const Transform& t = object.transform();
  MeshLibrary& meshes = m_renderer.meshes();
  bool drewCollider = false;
  const glm::vec4 color = ContentColor(object);
  // A box collider around a content model is the model's hull: the model is drawn instead.
  int hullState = -1;  // unknown
  const auto isHull = [&] {
    if (hullState < 0) hullState = HasShapeBelow(object) ? 1 : 0;
    return hullState == 1;
  };
  for (const auto& component : object.components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (!collider || !collider->enabled()) continue;
    if (collider->isTrigger()) {
      // A trigger volume is invisible, even when it is also a content shape.
      drewCollider = true;
      continue;
    }
    const glm::mat4 model = t.localToWorld() * glm::translate(glm::mat4(1.0f), collider->center());
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
      // A hull stands for nothing: the object may still be a content shape.
      if (isHull()) continue;
      QueuePrimitive(Shape::Box, box->size(), model, color);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(collider)) {
      const glm::vec3 s = t.lossyScale();
      const float r = sphere->radius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
      const glm::vec3 c = t.TransformPoint(sphere->center());
      QueuePrimitive(Shape::Sphere, {r, 0.0f, 0.0f},
                     glm::translate(glm::mat4(1.0f), c) * glm::mat4_cast(t.rotation()), color);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
      QueuePrimitive(Shape::Capsule, {capsule->radius(), capsule->height(), 0.0f},
                     model * AxisTurn(capsule->direction()), color);
    } else if (auto* mesh = dynamic_cast<MeshCollider*>(collider)) {
      Queue(meshes.Triangles(PrimitiveMeshes::FromIndexed(mesh->vertices(), mesh->indices())),
            t.localToWorld(), color);
    }
    drewCollider = true;
  }
  return drewCollider;
}

void SceneShapes::QueuePanelOrNamedShape(Object& object) {
  const Transform& t = object.transform();
  // A picture in the world (a sign's board) is a thin panel of its object's scale; its text is
  // drawn by the interface pass.
  if (auto* board = object.GetComponent<Image>();
      board && board->enabled() && !object.GetComponent<RectTransform>()) {
    if (BeyondFarClip(t, glm::vec3(1.0f))) return;
    QueuePrimitive(Shape::Box, glm::vec3(1.0f), t.localToWorld(), board->color);
    return;
  }
  if (!IsNamedShape(object)) return;
  // A content shape: its scale is its size.
  if (BeyondFarClip(t, glm::vec3(1.0f))) return;
  if (StartsWith(object.name(), "Box")) {
    QueuePrimitive(Shape::Box, glm::vec3(1.0f), t.localToWorld(), ContentColor(object));
  } else {
    QueuePrimitive(Shape::Cylinder, {0.5f, 1.0f, 0.0f}, t.localToWorld(), ContentColor(object));
  }
}

void SceneShapes::Queue(const MeshBuffer& mesh, const glm::mat4& model, glm::vec4 color) {
  m_renderer.Queue(mesh, model, color, m_castsShadow);
}

void SceneShapes::QueuePrimitive(Shape shape, glm::vec3 parameters, const glm::mat4& model,
                                 glm::vec4 color, bool translucent) {
  for (const MeshLibrary::Piece& piece : m_renderer.meshes().ScaledPrimitive(shape, parameters)) {
    if (translucent) {
      m_renderer.QueueTranslucent(*piece.mesh, model * piece.placement, color);
    } else {
      Queue(*piece.mesh, model * piece.placement, color);
    }
  }
}

bool SceneShapes::BeyondFarClip(const Transform& t, glm::vec3 size) const {
  if (!std::isfinite(m_cullDistance)) return false;
  const float radius = 0.5f * glm::length(t.lossyScale() * size);
  return glm::distance(t.position(), m_cullEye) - radius > m_cullDistance;
}

}  // namespace zv
