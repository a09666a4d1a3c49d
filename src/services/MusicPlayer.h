#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace zv {

/// The music loop under the menu and the run. It follows the music switch: silent while the
/// music is muted, playing again from the moment it is not. It steps back (ducks) while a
/// moment's own sounds must be heard over it, such as a payout's coin ticks.
class MusicPlayer : public Component {
 public:
  static MusicPlayer* Instance;

  /// The clip's name among the sounds.
  static constexpr const char* kClipName = "music";
  /// While ducked the music plays at this share of its volume; it fades down and back up over
  /// kDuckFade seconds of real time.
  static constexpr float kDuckLevel = 0.2f;
  static constexpr float kDuckFade = 0.15f;

  Ref<AudioSource> m_music;

  MusicPlayer();
  ~MusicPlayer() override;

  /// Holds the music ducked for the next `seconds` of real time (a longer hold already asked for
  /// stays).
  void Duck(double seconds);
  bool ducked() const;

  void Update() override;

 private:
  /// The clip's own volume, taken at the first frame; the ducking moves around it.
  float m_volume = -1.0f;
  double m_duckUntil = -1.0;
};

}  // namespace zv
