#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace zv {

class Object;

// The building blocks of the world's models and scenery: flat-shaded parts in shared paints.

/// A part under `parent`: a unit primitive whose scale is its size, so that every part of one
/// shape, whatever its size, is a copy of one mesh and drawn with the others in one batch.
Object& Piece(Object& parent, const char* name, MeshRenderer::Shape shape, glm::vec3 at,
              glm::vec3 size, const std::shared_ptr<Material>& paint,
              glm::vec3 euler = glm::vec3(0.0f));
/// A box `thickness` across from `a` to `b` (a tube, a limb, a plank).
Object& Bar(Object& parent, const char* name, glm::vec3 a, glm::vec3 b, float thickness,
            const std::shared_ptr<Material>& paint);
/// The one material of a colour, shared by every model painted with it.
const std::shared_ptr<Material>& SharedPaint(glm::vec4 color);
/// A group under `parent` at `at`, turned by `euler` degrees: its parts place themselves in it.
Object& Group(Object& parent, const char* name, glm::vec3 at, glm::vec3 euler = glm::vec3(0.0f));

}  // namespace zv
