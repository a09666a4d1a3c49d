/*
 * Keeps tuning values from a JSON object file in memory and serves them through typed getters that
 * fall back to the caller's default. Poll compares the file's stamp with the one the last load
 * took and calls Load when they differ. Load reads the file, or the shipped one while there is
 * none, swaps the values as a whole and tells the subscribers through RaiseCompleted. Set lays one
 * value over the loaded ones and raises the same event. The getters share a set of reported keys,
 * so a bad value read every frame is logged once. Nothing here takes a lock, so calls must not
 * overlap across threads.
 */
#include "platform/services/RemoteSettings.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"

namespace zv {
namespace {

/// Seconds of real time between two looks at the file.
constexpr double kPollInterval = 1.0;
/// A settings file larger than this is refused rather than read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
/// Values quoted in log lines are cut to this many characters.
constexpr std::size_t kLogValueChars = 48;

constexpr int kResponseOk = 200;
constexpr int kResponseNotFound = 404;
constexpr int kResponseBroken = 500;

const char* Describe(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a non-integer number";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::null:
      return "null";
    default:
      return "a value of another type";
  }
}

// The replace handler matters: by default dump throws on a string that is not valid UTF-8, and a
// log line must not end the program.
std::string Quote(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > kLogValueChars) text = text.substr(0, kLogValueChars) + "...";
  return text;
}

/// A settings file's object, or a discarded value with `failure` said: a file too large or
/// nested too deep is refused whole.
nlohmann::json ReadSettingsFile(const std::string& path, std::string& failure) {
  // The error_code overloads return instead of throwing. A path that cannot be examined counts as
  // not regular and is refused here too.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    failure = "it is not a regular file";
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  // A file of exactly 1048576 bytes still passes. When the size cannot be read, the attempt to
  // open the file decides.
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxFileBytes) {
    failure = "it is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    failure = "it cannot be opened";
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  nlohmann::json parsed = ParseBoundedJson(text, failure);
  if (parsed.is_object()) return parsed;
  // Load recognises a refusal by a non-empty failure, so one must be set here as well. A file
  // holding [1] gives "its top level is an array, not an object".
  if (failure.empty())
    failure = std::string("its top level is ") + Describe(parsed) + ", not an object";
  return nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace

RemoteSettings::RemoteSettings(std::string path, std::string shippedPath)
    : m_path(std::move(path)), m_shippedPath(std::move(shippedPath)) {}

// The pointer leads into m_values, so it must not be kept across a Load or Set.
const nlohmann::json* RemoteSettings::Find(const std::string& key) const {
  const auto it = m_values.find(key);
  return it != m_values.end() ? &*it : nullptr;
}

void RemoteSettings::ReportWrongType(const std::string& key, const char* wanted,
                                     const nlohmann::json& got, const nlohmann::json& def) const {
  // InRange marks keys in the same set, so a key is logged once whichever of the two complaints
  // comes first.
  if (!m_reportedKeys.insert(key).second) return;
  Log::Warn("Remote setting '{}': expected {}, got {} ({}); using the default {}", key, wanted,
            Describe(got), Quote(got), Quote(def));
}

bool RemoteSettings::InRange(const std::string& key, double value, const nlohmann::json& got,
                             const nlohmann::json& def) const {
  const auto range = m_ranges.find(key);
  if (range == m_ranges.end() || (value >= range->second.min && value <= range->second.max))
    return true;
  if (m_reportedKeys.insert(key).second) {
    Log::Warn("Remote setting '{}': {} is outside {} .. {}; using the default {}", key, Quote(got),
              range->second.min, range->second.max, Quote(def));
  }
  return false;
}

// The unsigned case is tested first because is_number_integer is also true for unsigned values.
// 3000000000 lies above INT_MAX, drops out of both branches and is reported, while 5.0 is stored
// as a float and gives the default too. A value outside the key's range returns the default
// straight away, as InRange has done its own logging.
int RemoteSettings::GetInt(const std::string& key, int def) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return def;
  if (value->is_number_unsigned()) {
    if (const auto u = value->get<std::uint64_t>(); u <= static_cast<std::uint64_t>(INT_MAX)) {
      return InRange(key, static_cast<double>(u), *value, def) ? static_cast<int>(u) : def;
    }
  } else if (value->is_number_integer()) {
    if (const auto i = value->get<std::int64_t>(); i >= INT_MIN && i <= INT_MAX) {
      return InRange(key, static_cast<double>(i), *value, def) ? static_cast<int>(i) : def;
    }
  }
  ReportWrongType(key, "an integer within int range", *value, def);
  return def;
}

float RemoteSettings::GetFloat(const std::string& key, float def) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return def;
  if (value->is_number()) {
    // Integers are accepted as well, so 3 reads as 3.0f. A number too large for a float, such as
    // 1e300, fails the finite test and is reported.
    if (const auto f = static_cast<float>(value->get<double>()); std::isfinite(f)) {
      return InRange(key, static_cast<double>(f), *value, def) ? f : def;
    }
  }
  ReportWrongType(key, "a number within float range", *value, def);
  return def;
}

std::string RemoteSettings::GetString(const std::string& key, const std::string& def) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return def;
  if (value->is_string()) return value->get<std::string>();
  ReportWrongType(key, "a string", *value, def);
  return def;
}

bool RemoteSettings::GetBool(const std::string& key, bool def) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr) return def;
  if (value->is_boolean()) return value->get<bool>();
  ReportWrongType(key, "a boolean", *value, def);
  return def;
}

std::optional<RemoteSettings::FileStamp> RemoteSettings::ReadStamp() const {
  std::error_code ec;
  const auto status = std::filesystem::status(m_path, ec);
  // Anything that exists gets a stamp, even a directory. Load then reports it as broken instead of
  // turning to the shipped file.
  if (ec || !std::filesystem::exists(status)) return std::nullopt;
  FileStamp stamp;
  // A time or size that cannot be read stays 0, so the stamp can still be compared.
  if (const auto modified = std::filesystem::last_write_time(m_path, ec); !ec) {
    stamp.modified = static_cast<long long>(modified.time_since_epoch().count());
  }
  if (std::filesystem::is_regular_file(status)) {
    if (const auto size = std::filesystem::file_size(m_path, ec); !ec) stamp.size = size;
  }
  return stamp;
}

void RemoteSettings::Load() {
  // Set even if the load fails, or Poll would load again at every look.
  m_loaded = true;
  // The mark is used up by this load whatever comes of it, so it cannot colour a later one.
  const bool cached = std::exchange(m_nextLoadCached, false);
  // A value that is still wrong after this load is logged afresh.
  m_reportedKeys.clear();
  if (m_path.empty()) {
    RaiseCompleted(false, false, kResponseNotFound);
    return;
  }

  // The stamp is taken before the read, so a change made during the read is seen at the next poll.
  m_fileStamp = ReadStamp();
  nlohmann::json next = nlohmann::json::object();
  int response = kResponseOk;
  std::string failure;
  std::string failedPath = m_path;
  if (m_fileStamp) {
    if (nlohmann::json read = ReadSettingsFile(m_path, failure); !read.is_discarded()) {
      next = std::move(read);
    }
  } else if (m_shippedPath.empty()) {
    response = kResponseNotFound;
    Log::Info("Remote settings: no file at {}; every setting uses its default", m_path);
  } else {
    // The shipped values take effect, yet the response stays 404, so handlers are told the values
    // did not come from the server.
    response = kResponseNotFound;
    failedPath = m_shippedPath;
    if (nlohmann::json read = ReadSettingsFile(m_shippedPath, failure); !read.is_discarded()) {
      next = std::move(read);
      Log::Info("Remote settings: no file at {}; the game's own settings {} hold", m_path,
                m_shippedPath);
    }
  }
  if (!failure.empty()) {
    // A broken file changes nothing: the settings last read stay (none at the first read).
    Log::Error("Remote settings file {}: {}; the settings read before stay", failedPath, failure);
    // m_fileStamp already describes the broken file, so Poll leaves it alone until it changes
    // again.
    RaiseCompleted(false, false, kResponseBroken);
    return;
  }

  // Must be compared before the move. The swap also drops values given by Set: with a file of
  // {"a":1} and b set by hand, reloading the same file reports a change.
  const bool changed = next != m_values;
  m_values = std::move(next);
  if (cached && response == kResponseOk) {
    Log::Info("Remote settings: read the cached answer {}", m_path);
    RaiseCompleted(false, changed, response);
    return;
  }
  RaiseCompleted(response == kResponseOk, changed, response);
}

void RemoteSettings::Poll(double realTime) {
  // After a look at 10.0, a call at 10.4 returns and one at 11.0 looks again. A time earlier than
  // the last look counts as due, so a clock that starts over does not stall polling.
  if (m_lastPoll && realTime >= *m_lastPoll && realTime - *m_lastPoll < kPollInterval) return;
  m_lastPoll = realTime;
  if (m_path.empty()) return;
  // The stamps are optionals, so a file that appears or disappears also counts as a change.
  if (!m_loaded || ReadStamp() != m_fileStamp) Load();
}

void RemoteSettings::Set(const std::string& key, const nlohmann::json& value) {
  if (JsonDepth(value) > kMaxJsonDepth) {
    Log::Error("Remote setting '{}': the value nests deeper than {} levels; refused", key,
               kMaxJsonDepth);
    return;
  }
  const nlohmann::json* old = Find(key);
  // Settled before the assignment, because old points at the very element that is overwritten. The
  // range is not checked here but when a getter reads the key.
  const bool changed = old == nullptr || *old != value;
  m_values[key] = value;
  // Lets a new value of the wrong kind be logged even if the one before it already was.
  m_reportedKeys.erase(key);
  RaiseCompleted(true, changed, kResponseOk);
}

int RemoteSettings::SubscribeCompleted(CompletedHandler handler) {
  // Ids count up and are not reused, so an old id cannot remove a later handler. An empty handler
  // gets an id too but is not stored, and unsubscribing it does nothing.
  const int id = m_nextHandlerId++;
  if (handler) m_handlers.emplace(id, std::move(handler));
  return id;
}

void RemoteSettings::Unsubscribe(int id) { m_handlers.erase(id); }

void RemoteSettings::RaiseCompleted(bool fromServer, bool changed, int response) {
  // Handlers may subscribe or unsubscribe (themselves or others) while they run: call a copy,
  // skipping any that were unsubscribed before their turn.
  const std::vector<std::pair<int, CompletedHandler>> handlers(m_handlers.begin(),
                                                               m_handlers.end());
  for (const auto& [id, handler] : handlers) {
    // A handler added during this pass is first called at the next event. The copy also keeps a
    // handler's function alive while it unsubscribes itself.
    if (m_handlers.contains(id)) handler(fromServer, changed, response);
  }
}

}  // namespace zv
