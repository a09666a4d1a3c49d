#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "world/GhostTrack.h"

namespace zv {

class Object;

/// The ghost of the best run: every run's rider pose is recorded step by step (read from the
/// displayed bones, never touching the simulation); a record keeps its recording in the data
/// folder, replacing the last. The next runs show it as a translucent rider flying beside the
/// player, step for step from the start of the ride, with a small flag where it landed. The
/// setting kHiddenKey turns it off.
class RunGhost : public Component {
 public:
  /// Store key: 1 while the player has turned the ghost off.
  static constexpr const char* kHiddenKey = "ghost_hidden";
  /// Metres to the player's right that the ghost flies at.
  static constexpr float kBeside = 1.4f;

  static RunGhost* Instance;
  /// The folder the record's ghost file lives in (the data folder); empty: kept in memory only.
  static void SetFolder(std::filesystem::path folder);

  /// The run that just ended at `distance` m is a record: its recording becomes the ghost.
  void OnRecord(float distance);
  /// The ghost flown, if any.
  const std::optional<GhostTrack>& track() const { return m_track; }
  /// Whether the ghost's rider is on screen this frame.
  bool shown() const;

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  /// The ghost's shapes and its landing flag, made once.
  void Build();
  void Show(bool rider, bool flag);

  static std::filesystem::path s_folder;
  std::optional<GhostTrack> m_track;
  /// A record's track, shown from the next ride on.
  std::optional<GhostTrack> m_nextTrack;
  GhostTrack m_recording;
  bool m_recordingFull = false;
  /// Steps since the current ride started; -1 while the rider waits.
  long m_steps = -1;
  Ref<Object> m_root;
  std::array<Ref<Object>, GhostTrack::kBones> m_parts{};
  Ref<Object> m_flag;
};

}  // namespace zv
