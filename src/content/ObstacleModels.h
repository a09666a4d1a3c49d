#pragma once

#include <string>

#include <glm/glm.hpp>

namespace zv {

class Object;

// What the obstacles on the track look like: drawing only, under the pivots that their crash
// animations move. Each model keeps within the obstacle's solid box.

/// The model of the static obstacle `name` (a hay bale, a crate, a barrel, a spike board, a
/// cactus) standing on `body`'s origin, filling a box of `size`; an unknown name is a plain box.
void DressObstacle(const std::string& name, Object& body, glm::vec3 size);
/// A bicycle in `color` on the ground at `bike`'s origin, riding toward +z.
void DressBike(Object& bike, glm::vec4 color);
/// A rider in a jersey and helmet of `color`, sitting on that bicycle, hands on the bar.
void DressBikeRider(Object& rider, glm::vec4 color);
/// The springboard's painted board: the deck under `deck` (the solid board, whose scale is its
/// size) and its trestle under `root`.
void DressSpringboard(Object& root, Object& deck);

}  // namespace zv
