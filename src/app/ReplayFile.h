#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace zv {

/// The replay document on disk: one JSON object with the build that recorded it, the seed, the
/// options, the remote settings and the store at the start, every input with the frame before
/// which it came, the rider's pelvis every 60 frames and the final state; sealed by a digest of
/// all of it, so that a file changed after recording is told from a damaged or foreign one.
class ReplayFile {
 public:
  static constexpr int kFormat = 1;
  /// A checkpoint of the pelvis is taken after every frame whose count is a multiple of this.
  static constexpr std::int64_t kCheckpointEvery = 60;

  /// Adds the digest and writes the document. False with `error` set when it cannot be written.
  static bool Write(const std::string& path, nlohmann::json document, std::string& error);
  /// Reads a document and checks its format, digest and build. Nothing, with `error` saying
  /// what is wrong (unreadable, not a replay, changed after recording, another build).
  static std::optional<nlohmann::json> Read(const std::string& path, std::string& error);

  /// The digest of a document without its "digest" member.
  static std::string Digest(const nlohmann::json& document);
  /// A position as the bit patterns of its three floats, so that comparisons are exact.
  static nlohmann::json PositionBits(const glm::vec3& p);
};

}  // namespace zv
