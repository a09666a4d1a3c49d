/*
 * Gathers the whole replay in one JSON document in memory as inputs and checkpoints arrive; the
 * first finish moves it to ReplayFile, and later inputs and checkpoints are ignored.
 */
#include "app/ReplayRecorder.h"

#include <utility>

#include "app/ReplayFile.h"

namespace zv {

ReplayRecorder::ReplayRecorder(std::string path, nlohmann::json start)
    : m_path(std::move(path)), m_doc(std::move(start)) {
  // These keys replace any of the same names in `start`.
  m_doc["format"] = ReplayFile::kFormat;
  m_doc["events"] = nlohmann::json::array();
  m_doc["checkpoints"] = nlohmann::json::array();
}

void ReplayRecorder::Input(std::int64_t frame, const std::string& kind, nlohmann::json fields) {
  if (m_finished) return;
  fields["f"] = frame;
  fields["do"] = kind;
  m_doc["events"].push_back(std::move(fields));
}

void ReplayRecorder::Checkpoint(std::int64_t frame, const std::optional<glm::vec3>& pelvis) {
  if (m_finished) return;
  // A missing body is stored as null, so its checkpoint still takes its place in the list.
  m_doc["checkpoints"].push_back(
      {{"f", frame}, {"pelvis", pelvis ? ReplayFile::PositionBits(*pelvis) : nlohmann::json()}});
}

bool ReplayRecorder::Finish(nlohmann::json final, std::string& error) {
  if (m_finished) return true;
  m_finished = true;
  m_doc["final"] = std::move(final);
  return ReplayFile::Write(m_path, std::move(m_doc), error);
}

}  // namespace zv
