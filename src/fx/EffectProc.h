#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "fx/Effect.h"
#include "platform/core/Component.h"

namespace zv {

/// Plays the queued effects of its object, at most one runner per object. Each frame (while the
/// object is active) the effects run as a chain: one starts in the frame the one before it ends,
/// and an effect whose `next` flag is set lets the following one run beside it.
class EffectProc : public Component {
 public:
  /// The object's runner, added to it if it has none.
  static EffectProc& GetProc(Object& obj);

  /// Appends `fx` (owned by the runner from now on) aimed at the runner's object and returns it;
  /// the effects already queued are not disturbed. Null in, null out.
  Effect* AddEffect(std::unique_ptr<Effect> fx);
  /// Builds a T from `args` and appends it.
  template <typename T, typename... Args>
  T& Add(Args&&... args);

  /// Drops every effect at once; the object keeps what they had reached.
  void ClearEffects();
  bool HasEffects() const { return !listEffects.empty(); }
  /// The last effect of the list, or null.
  Effect* BackEffect() const { return listEffects.empty() ? nullptr : listEffects.back().get(); }
  /// The sum of TimeLeft() over the list (endless effects count 0), whether the effects run one
  /// after another or together.
  float TotalTimeToEnd() const;
  const std::vector<std::unique_ptr<Effect>>& effects() const { return listEffects; }

  /// The per-frame pass.
  void Update() override;

 private:
  std::vector<std::unique_ptr<Effect>> listEffects;
  /// Effects cleared while the pass runs one of them; destroyed when the pass is over.
  std::vector<std::unique_ptr<Effect>> m_cleared;
  /// Counts clears, so that the pass notices one made by an effect it is running.
  unsigned m_clearCount = 0;
  bool m_inPass = false;
};

template <typename T, typename... Args>
T& EffectProc::Add(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  AddEffect(std::move(owned));
  return ref;
}

}  // namespace zv
