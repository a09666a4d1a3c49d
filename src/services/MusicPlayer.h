#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

/// The music loop under the menu and the run. It follows the music switch: silent while the
/// music is muted, playing again from the moment it is not.
class MusicPlayer : public Component {
 public:
  /// The clip's name among the sounds.
  static constexpr const char* kClipName = "music";

  Ref<AudioSource> m_music;

  void Update() override;
};

}  // namespace zv
