#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshLibrary.h"

namespace zv {

class GlRenderer;
class MeshBuffer;
class Object;
class Transform;

/// What each object of the 3D world shows, queued into the renderer: a mesh renderer's shape,
/// the particles of its emitters, the solid collider shapes of content (in colours by name and
/// tag), a board's panel, or a content shape named by its kind. Interface elements are left to
/// the interface pass.
class SceneShapes {
 public:
  /// Queues into `renderer`; small shapes farther than `cullDistance` from `cullEye` are left
  /// out (the fog hides them anyway).
  explicit SceneShapes(GlRenderer& renderer, glm::vec3 cullEye = glm::vec3(0.0f),
                       float cullDistance = std::numeric_limits<float>::infinity());

  /// Queues every active object of the trees from `roots` down, up to interface elements.
  void QueueTrees(std::vector<Object*> roots);

 private:
  void QueueObject(Object& object);
  /// Queues the emitters' particles; whether the object has an enabled emitter.
  bool QueueEmitters(Object& object);
  /// Queues the object's mesh renderer; false when it has none enabled.
  bool QueueMeshRenderer(Object& object);
  /// Queues the solid collider shapes; whether any collider (a trigger too) stands for the object.
  bool QueueColliders(Object& object);
  /// A board (a picture in the world) or a content shape whose scale is its size.
  void QueuePanelOrNamedShape(Object& object);
  /// Queues a mesh of the object being queued.
  void Queue(const MeshBuffer& mesh, const glm::mat4& model, glm::vec4 color);
  /// Queues a primitive shape (MeshLibrary::Primitive's parameters) placed by `model`, drawn
  /// blended when `translucent`.
  void QueuePrimitive(MeshLibrary::Shape shape, glm::vec3 parameters, const glm::mat4& model,
                      glm::vec4 color, bool translucent = false);
  /// Whether a shape of `size` (object-local) on `t` lies wholly beyond the far clip.
  bool BeyondFarClip(const Transform& t, glm::vec3 size) const;

  GlRenderer& m_renderer;
  glm::vec3 m_cullEye;
  float m_cullDistance;
  /// Whether the object being queued casts a shadow.
  bool m_castsShadow = true;
};

}  // namespace zv
