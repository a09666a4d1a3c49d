#pragma once

#include "platform/core/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

class Object;

/// An animated skate prop with a trigger box. It stands frozen until scene content starts it;
/// no code of the game does.
class SkateController : public Component {
 public:
  /// Plays the state "Skate" once started.
  Ref<Animator> m_skateAnimatior;
  bool m_isStarted = false;
  Ref<Object> m_root;
  /// The trigger box's visible shape, shown only in development builds.
  Ref<Object> m_boxMesh;

  /// Freezes the animation and, in a development build, shows the box.
  void Awake() override;
  /// A rider passing through the box starts nothing by itself.
  void OnTriggerEnter(Collider& other) override;

  /// Switches off the box and starts the animation at the next frame.
  void StartSkate();
  /// Plays "Skate" from its start at normal speed.
  void Anim();
};

}  // namespace zv
