/*
 * Reads the translation file into a map from label key to entries, and hands those entries to the
 * text labels of an object tree or a scene. Load checks and reads the file, then passes its text
 * to Parse, which fills the map. Both Attach overloads walk the labels and leave the decision on
 * each to AttachTo, which looks its entries up through EntriesFor. A failed load gives an empty
 * map, and attaching then does nothing.
 */
#include "content/LocalizationContent.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "ui/SimpleLocalization.h"

namespace zv {

std::string LocalizationContent::DefaultPath() {
  return std::string(ZORVANE_ASSETS_DIR) + "/" + kFileName;
}

LocalizationContent LocalizationContent::Load(const std::string& path) {
  std::error_code ec;
  // The overload with `ec` reports a missing file through it instead of throwing, and the size is
  // known before any content is read.
  const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
  if (ec) {
    Log::Warn("Localization {}: cannot read it ({}); labels keep their English texts", path,
              ec.message());
    return {};
  }
  if (bytes > kMaxFileBytes) {
    Log::Warn("Localization {}: {} bytes is too large; labels keep their English texts", path,
              bytes);
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A failed open sets the stream's fail bit without its end-of-file bit, so it is caught here
  // rather than passed to Parse as empty text.
  if (!in.good() && !in.eof()) {
    Log::Warn("Localization {}: cannot read it; labels keep their English texts", path);
    return {};
  }
  return Parse(text, path);
}

LocalizationContent LocalizationContent::Parse(const std::string& json, const std::string& source) {
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(json);
  } catch (const nlohmann::json::parse_error& e) {
    Log::Warn("Localization {}: malformed JSON at byte {}; labels keep their English texts", source,
              e.byte);
    return {};
  } catch (const nlohmann::json::exception& e) {
    // A number beyond any double, and the like.
    Log::Warn("Localization {}: {}; labels keep their English texts", source, e.what());
    return {};
  }
  if (!root.is_object()) {
    Log::Warn("Localization {}: not a JSON object of label keys; labels keep their English texts",
              source);
    return {};
  }
  LocalizationContent content;
  for (const auto& [key, entries] : root.items()) {
    // Starting from is_array() matters: an object such as {"EN":"Play"} also iterates over
    // strings, but `texts` is already false for it. An empty list passes.
    bool texts = entries.is_array();
    for (const auto& entry : entries) texts = texts && entry.is_string();
    if (!texts) {
      Log::Warn(
          "Localization {}: \"{}\" is not a list of \"CODE:text\" strings; labels keep "
          "their English texts",
          source, key);
      // One faulty key drops the whole file, including the keys already stored in `content`, so
      // labels are never translated from part of it.
      return {};
    }
    content.m_labels[key] = entries.get<std::vector<std::string>>();
  }
  return content;
}

const std::vector<std::string>* LocalizationContent::Find(const std::string& key) const {
  const auto found = m_labels.find(key);
  return found == m_labels.end() ? nullptr : &found->second;
}

const std::vector<std::string>* LocalizationContent::EntriesFor(const Object& label) const {
  // A path key wins even when its list is empty, because only a null pointer leads on to the text
  // lookup.
  if (const auto* byPath = Find(label.path())) return byPath;
  const Text* text = label.GetComponent<Text>();
  return text ? Find(text->text) : nullptr;
}

bool LocalizationContent::AttachTo(Object& label) const {
  const Text* text = label.GetComponent<Text>();
  // Skipping labels that already have the component makes a second Attach harmless: it adds
  // nothing to them and does not count them.
  if (!text || label.GetComponent<SimpleLocalization>()) return false;
  const std::vector<std::string>* entries = EntriesFor(label);
  if (!entries) return false;
  label.AddComponentWith<SimpleLocalization>([entries, text](SimpleLocalization& l) {
    l.m_locs = *entries;
    l.SetAuthored(text->text);
  });
  return true;
}

int LocalizationContent::Attach(Object& root) const {
  if (empty()) return 0;
  int attached = 0;
  // The argument `true` takes in inactive objects, so windows that are still hidden get their
  // translations too.
  for (Text* text : root.GetComponentsInChildren<Text>(true)) {
    if (AttachTo(text->object())) ++attached;
  }
  return attached;
}

int LocalizationContent::Attach(Scene& scene) const {
  if (empty()) return 0;
  int attached = 0;
  for (Text* text : scene.FindObjectsOfType<Text>(true)) {
    if (AttachTo(text->object())) ++attached;
  }
  return attached;
}

}  // namespace zv
