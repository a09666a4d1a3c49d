#pragma once

#include "platform/Component.h"

namespace zv {

/// The camera that follows the rider, and its orthographic view for the shop.
class CameraController : public Component {
 public:
  static CameraController* Instance;

  CameraController();
  ~CameraController() override;

  /// The shop view: orthographic, with the interface in camera space.
  void SetCamOrtographic();
  /// The run view: perspective, with the interface as an overlay.
  void SetCamPerspective();
  bool orthographic() const { return m_orthographic; }

 private:
  bool m_orthographic = false;
};

}  // namespace zv
