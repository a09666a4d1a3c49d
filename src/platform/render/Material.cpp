/*
 * Stores colours by property name in a map, where setting a name again overwrites its colour and
 * reading an unknown name adds nothing.
 */
#include "platform/render/Material.h"

namespace zv {

void Material::SetColor(const std::string& property, glm::vec4 color) {
  m_colors[property] = color;
}

glm::vec4 Material::GetColor(const std::string& property) const {
  const auto found = m_colors.find(property);
  return found == m_colors.end() ? glm::vec4(0.0f) : found->second;
}

bool Material::HasColor(const std::string& property) const {
  return m_colors.find(property) != m_colors.end();
}

}  // namespace zv
