/*
 * Sets a gradient material's colours once in Awake, and publishes the newest instance through a
 * static pointer from construction until OnDestroy or the destructor.
 */
#include "ui/BGColor.h"

#include <glm/glm.hpp>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace zv {

BGColor* BGColor::_instance = nullptr;

BGColor::BGColor() { _instance = this; }

BGColor::~BGColor() { Unpublish(); }

void BGColor::OnDestroy() { Unpublish(); }

void BGColor::Unpublish() {
  // An older instance must not clear the pointer of a newer one; the check also makes the second
  // call harmless.
  if (_instance == this) _instance = nullptr;
}

void BGColor::Awake() {
  // A sprite renderer without a material still falls through to the image.
  if (const auto* sprite = object().GetComponent<SpriteRenderer>(); sprite && sprite->material) {
    _mat = sprite->material;
  } else if (const auto* image = object().GetComponent<Image>(); image && image->material) {
    _mat = image->material;
  }
  if (!_mat) {
    Log::Error(
        "BGColor on '{}': no material on a sprite renderer or an image; the background "
        "keeps its colours",
        object().name());
    return;
  }
  _mat->SetColor(kColor0, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  _mat->SetColor(kColor1, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace zv
