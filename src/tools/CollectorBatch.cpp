/*
 * Turns a request body of JSON lines into events to store and lines to turn down, each with a
 * reason. Parse first checks the size and the line count of the whole body, where a breach refuses
 * everything, and then takes the lines one at a time through a length check, the bounded JSON
 * parse and ReadEvent. ReadEvent fills one event and leaves the text fields to ReadText. A bad
 * line lands in `rejected` and does not stop the lines after it.
 */
#include "tools/CollectorBatch.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonLimits.h"

namespace zv {
namespace {

/// A short text field: present, a string, printable and at most `maxChars` long.
bool ReadText(const nlohmann::json& line, const char* key, std::size_t maxChars, bool required,
              std::string& out, std::string& reason) {
  const auto it = line.find(key);
  // An absent optional field succeeds without touching `out`, so the event keeps its empty
  // default; a required one fails with a reason.
  if (it == line.end()) {
    if (required) reason = std::string("no \"") + key + "\"";
    return !required;
  }
  if (!it->is_string()) {
    reason = std::string("\"") + key + "\" is not a string";
    return false;
  }
  out = it->get<std::string>();
  // The size counts bytes, so a character that takes several in UTF-8 uses up more of the limit.
  // An optional field may be present and empty.
  if ((required && out.empty()) || out.size() > maxChars) {
    reason = std::string("\"") + key + "\" is empty or longer than " + std::to_string(maxChars);
    return false;
  }
  for (const char c : out) {
    // The cast matters: where char is signed, the bytes of a multi-byte UTF-8 character are
    // negative and would pass for control characters.
    if (static_cast<unsigned char>(c) < 0x20) {
      reason = std::string("\"") + key + "\" holds a control character";
      return false;
    }
  }
  return true;
}

bool ReadEvent(const nlohmann::json& line, CollectedEvent& event, std::string& reason) {
  if (!line.is_object()) {
    reason = "not a JSON object";
    return false;
  }
  const auto seq = line.find("seq");
  if (seq == line.end() || !seq->is_number_integer() || seq->get<std::int64_t>() < 0) {
    reason = "\"seq\" is not a whole number of 0 or more";
    return false;
  }
  event.seq = seq->get<std::int64_t>();
  if (!ReadText(line, "device", CollectorBatch::kMaxIdChars, true, event.device, reason) ||
      !ReadText(line, "session", CollectorBatch::kMaxIdChars, true, event.session, reason) ||
      !ReadText(line, "event", CollectorBatch::kMaxNameChars, true, event.name, reason) ||
      !ReadText(line, "source", CollectorBatch::kMaxNameChars, false, event.source, reason) ||
      !ReadText(line, "time", CollectorBatch::kMaxTimeChars, false, event.time, reason)) {
    return false;
  }
  const auto params = line.find("params");
  if (params == line.end()) {
    event.params = "[]";
  } else if (!params->is_array() && !params->is_object()) {
    reason = "\"params\" is neither an array nor an object";
    return false;
  } else {
    // With the default error handler dump() throws on invalid UTF-8; `replace` writes a substitute
    // character instead. The length is checked on this compact text, not on the text received.
    event.params = params->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (event.params.size() > CollectorBatch::kMaxParamsBytes) {
      reason = "\"params\" is longer than " + std::to_string(CollectorBatch::kMaxParamsBytes);
      return false;
    }
  }
  return true;
}

}  // namespace

CollectorBatch CollectorBatch::Parse(std::string_view body) {
  CollectorBatch batch;
  if (body.size() > kMaxBodyBytes) {
    batch.refusal = "the batch is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    return batch;
  }
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < body.size();) {
    std::size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view line = body.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    // Steps over the newline. For a last line without one this passes the body's end, which
    // finishes the loop.
    start = end + 1;
  }
  if (lines.size() > kMaxLines) {
    batch.refusal = "the batch has more than " + std::to_string(kMaxLines) + " lines";
    return batch;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The number counts the lines kept above, without the empty ones: in "A\n\nB" the line B is
    // number 2.
    RejectedLine rejected{i + 1, -1, {}};
    if (lines[i].size() > kMaxLineBytes) {
      rejected.reason = "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
      batch.rejected.push_back(std::move(rejected));
      continue;
    }
    const nlohmann::json line = ParseBoundedJson(lines[i], rejected.reason);
    // The number is picked up before ReadEvent checks the line, so a line refused for another
    // field still tells the sender which event it was.
    if (line.is_object()) {
      const auto seq = line.find("seq");
      if (seq != line.end() && seq->is_number_integer()) rejected.seq = seq->get<std::int64_t>();
    }
    CollectedEvent event;
    if (rejected.reason.empty() && ReadEvent(line, event, rejected.reason)) {
      batch.events.push_back(std::move(event));
    } else {
      batch.rejected.push_back(std::move(rejected));
    }
  }
  return batch;
}

}  // namespace zv
