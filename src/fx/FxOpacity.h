#pragma once

#include "fx/Effect.h"

namespace zv {

/// Fades the target's opacity from `a` to `b`, eased: the alpha of its graphic (image or text),
/// else of its canvas group, else nothing.
class FxOpacity : public Effect {
 public:
  FxOpacity(float a, float b, float fxTime, bool next);
  void Update() override;

  /// Sets the opacity of `obj` as described above.
  static void SetOpacity(Object& obj, float alpha);

 protected:
  void onStart() override;

 private:
  float m_a;
  float m_b;
};

}  // namespace zv
