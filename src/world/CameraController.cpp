#include "world/CameraController.h"

#include "platform/Camera.h"
#include "platform/Object.h"
#include "ui/UIProc.h"

namespace zv {

CameraController* CameraController::Instance = nullptr;

CameraController::CameraController() { Instance = this; }

CameraController::~CameraController() {
  if (Instance == this) Instance = nullptr;
}

namespace {
/// The shop view's far clipping distance.
constexpr float kShopFarClip = 400.0f;
}  // namespace

void CameraController::SetCamOrtographic() {
  m_orthographic = true;
  if (auto* camera = object().GetComponent<Camera>()) {
    camera->orthographic = true;
    camera->farClipPlane = kShopFarClip;
  }
  if (UIProc* ui = UIProc::Instance()) ui->SetCanvasForStore(false);
}

void CameraController::SetCamPerspective() {
  m_orthographic = false;
  if (auto* camera = object().GetComponent<Camera>()) camera->orthographic = false;
  if (UIProc* ui = UIProc::Instance()) ui->SetCanvasForStore(true);
}

}  // namespace zv
