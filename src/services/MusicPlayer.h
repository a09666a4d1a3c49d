#pragma once

#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace zv {

/// The music loop under the menu and the run. It follows the sound setting: silent while the
/// sounds are muted, playing again from the moment they are not.
class MusicPlayer : public Component {
 public:
  /// The clip's name among the sounds.
  static constexpr const char* kClipName = "music";

  Ref<AudioSource> m_music;

  void Update() override;
};

}  // namespace zv
