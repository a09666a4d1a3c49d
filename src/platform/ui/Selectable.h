#pragma once

#include "platform/ui/PointerTarget.h"

namespace zv {

/// Base of the interactive controls: the interactable switch (canvas groups above may switch it
/// off too) and the pressed state that the renderer tints.
class Selectable : public PointerTarget {
 public:
  bool interactable = true;

  bool IsInteractable() const override;
  /// Held down by a pointer right now.
  bool pressed() const { return m_pressed; }
  void OnPointerDown() override { m_pressed = true; }
  void OnPointerUp() override { m_pressed = false; }
  void OnDisable() override { m_pressed = false; }

 private:
  bool m_pressed = false;
};

}  // namespace zv
