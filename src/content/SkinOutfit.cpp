/*
 * Copies this component's enabled state to its listed parts, and sets the hat mount's position on
 * enabling only.
 */
#include "content/SkinOutfit.h"

#include "platform/core/Object.h"

namespace zv {

void SkinOutfit::OnEnable() {
  ShowParts(true);
  if (Object* mount = m_hatRoot.get()) mount->transform().SetLocalPosition(m_hatPosition);
}

// Leaves the hat mount where it is.
void SkinOutfit::OnDisable() { ShowParts(false); }

void SkinOutfit::ShowParts(bool shown) {
  for (const Ref<Object>& part : m_parts) {
    if (part && part->activeSelf() != shown) part->SetActive(shown);
  }
}

}  // namespace zv
