#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zv {

/// The record run's rider, kept to be flown again as a ghost: every physics step the world pose
/// of the pelvis and the pose of each displayed bone relative to it, and where the rider landed.
/// On disk it is compact: the pelvis in floats, the other bones in millimetres and quantised
/// rotations, behind a header and followed by a checksum; a damaged file is refused whole.
class GhostTrack {
 public:
  /// The pelvis, then the spine, the arms, the head and the legs (the display's bones).
  static constexpr std::size_t kBones = 11;
  /// A minute of steps at most; a longer run keeps its first minute.
  static constexpr std::size_t kMaxFrames = 60 * 60;
  static constexpr const char* kFileName = "ghost.bin";

  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  /// One step: every bone's world pose; `shown` false while the flying rider is not on screen.
  struct Frame {
    std::array<Pose, kBones> bones{};
    bool shown = true;
  };

  /// Seconds between two frames.
  float step = 1.0f / 60.0f;
  /// The run's distance in metres.
  float distance = 0.0f;
  /// Where the pelvis first touched the ground, when it did.
  std::optional<glm::vec3> landing;
  std::vector<Frame> frames;

  /// Appends a frame while there is room; false once full.
  bool Add(const Frame& frame);
  /// The frame at `seconds` from the start (the last one past the end); null without frames.
  const Frame* At(double seconds) const;

  /// The bytes of the file.
  std::vector<std::uint8_t> Encode() const;
  /// The track of a file's bytes; nullopt with `error` set when they are not a whole track.
  static std::optional<GhostTrack> Decode(const std::vector<std::uint8_t>& bytes,
                                          std::string& error);

  /// Writes the file in `folder`, whole or not at all (a new file renamed over the old one).
  bool Save(const std::filesystem::path& folder, std::string& error) const;
  /// Reads the file in `folder`; nullopt when there is none, or, with a log line, when it is
  /// damaged.
  static std::optional<GhostTrack> Load(const std::filesystem::path& folder);
};

}  // namespace zv
