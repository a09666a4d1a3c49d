#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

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
