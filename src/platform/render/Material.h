#pragma once

#include <map>
#include <string>
#include <utility>

#include <glm/glm.hpp>

namespace zv {

/// The values a renderer's shader reads: colours by property name ("_Color", "_Color0" ...).
/// Renderers share a material through a shared pointer, so a change shows on every one of them.
class Material {
 public:
  Material() = default;
  explicit Material(std::string name) : m_name(std::move(name)) {}

  const std::string& name() const { return m_name; }

  void SetColor(const std::string& property, glm::vec4 color);
  /// The colour of `property`; transparent black when it was never set.
  glm::vec4 GetColor(const std::string& property) const;
  bool HasColor(const std::string& property) const;

 private:
  std::string m_name;
  std::map<std::string, glm::vec4> m_colors;
};

}  // namespace zv
