#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace zv {

/// Collects a replay while the application runs: the start (set once), each input tagged with
/// the number of frames run before it, the pelvis at every checkpoint frame, and the final
/// state, written out by Finish.
class ReplayRecorder {
 public:
  /// `start` holds the build, seed, options, start time, remote settings and store.
  ReplayRecorder(std::string path, nlohmann::json start);

  /// An input of kind `kind` (its fields in `fields`, an object) before frame `frame` + 1.
  void Input(std::int64_t frame, const std::string& kind,
             nlohmann::json fields = nlohmann::json::object());
  /// The pelvis after frame `frame`; nothing when there is no rider body.
  void Checkpoint(std::int64_t frame, const std::optional<glm::vec3>& pelvis);
  /// Writes the replay with its final state. Only the first call writes; false with `error`
  /// set when the file cannot be written.
  bool Finish(nlohmann::json final, std::string& error);
  bool finished() const { return m_finished; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
  nlohmann::json m_doc;
  bool m_finished = false;
};

}  // namespace zv
