#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace zv {

class Material;

/// Sets the two colours of the background gradient: "_Color0" (red) and "_Color1" (black) of
/// the material of its sprite renderer or, failing that, of its image.
class BGColor : public Component {
 public:
  static constexpr const char* kColor0 = "_Color0";
  static constexpr const char* kColor1 = "_Color1";

  /// The last BGColor constructed, until it is destroyed.
  static BGColor* _instance;

  BGColor();
  ~BGColor() override;
  void Awake() override;
  void OnDestroy() override;

  /// The material whose colours it set, or null when it found none.
  const std::shared_ptr<Material>& material() const { return _mat; }

 private:
  void Unpublish();

  std::shared_ptr<Material> _mat;
};

}  // namespace zv
