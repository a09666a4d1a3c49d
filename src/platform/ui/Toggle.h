#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace zv {

class Object;

/// An on/off switch. A click flips it; onValueChanged follows every change made by a click or
/// by SetIsOn. Its check mark object (if any) is shown exactly while it is on.
class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;

  /// The object shown while it is on.
  void SetCheckmark(Object* mark);

  bool isOn() const { return m_isOn; }
  /// Sets the state and raises onValueChanged when it changes.
  void SetIsOn(bool on);
  /// Sets the state without raising anything (windows showing a stored setting).
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick() override;

 private:
  void ShowCheckmark();

  Ref<Object> m_checkmark;
  bool m_isOn = false;
};

}  // namespace zv
