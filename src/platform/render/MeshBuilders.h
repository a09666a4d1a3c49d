#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace zv {

class Object;

// Building blocks of the low-poly models: named parts under a parent object.

/// A part: a child of `parent` named `name` (its shape, "Box" or "Cylinder", is the name's prefix
/// by the models' convention), at a local position, with its size as the scale.
Object& AddShape(Object& parent, const std::string& name, const glm::vec3& position,
                 const glm::vec3& size);

/// A part drawn by a mesh renderer: a child of `parent` at a local position and turn, of `size`
/// in the renderer's own terms, painted with `material`.
Object& AddMesh(Object& parent, const std::string& name, MeshRenderer::Shape shape,
                const glm::vec3& position, const glm::vec3& size,
                std::shared_ptr<Material> material, const glm::vec3& euler = glm::vec3(0.0f));

/// A new material of one colour.
std::shared_ptr<Material> Paint(const glm::vec4& color);

/// AddShape with a box collider of the part's size: something a body can hit or stand on.
Object& AddSolid(Object& parent, const std::string& name, const glm::vec3& position,
                 const glm::vec3& size);

}  // namespace zv
