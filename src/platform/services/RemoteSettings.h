#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zv {

/// Remotely delivered tuning values by key. The "server" is a JSON object file; while there is
/// no such file the game's own settings file (when it has one) stands in for it, and without
/// either every read gives its default. A value of the wrong type reads as the default (logged once
/// per key and load). The file is read again when it changes; each load raises Completed.
class RemoteSettings {
 public:
  /// wasUpdatedFromServer, settingsChanged, serverResponse (HTTP-like code: 200, 404, 500).
  using CompletedHandler = std::function<void(bool, bool, int)>;

  /// path may be empty: then there is no server and only Set() delivers values. shippedPath,
  /// when not empty, is the game's own settings file, read while there is no file at path.
  /// Nothing is read until Load() or the first Poll().
  explicit RemoteSettings(std::string path = {}, std::string shippedPath = {});

  int GetInt(const std::string& key, int def) const;
  float GetFloat(const std::string& key, float def) const;
  std::string GetString(const std::string& key, const std::string& def) const;
  bool GetBool(const std::string& key, bool def) const;

  /// Reads the file now, replacing every value, and raises Completed (200 read, 404 no file:
  /// the shipped file's values or none, 500 unreadable or not a JSON object). Without a path it
  /// only raises Completed (404).
  void Load();
  /// The next load reads an answer a server gave before, kept because the server gave none now:
  /// its Completed is raised as not from the server (200, and the log says cached).
  void MarkNextLoadCached() { m_nextLoadCached = true; }
  /// Checks the file's modification at most once per second of `realTime`; reloads on change.
  void Poll(double realTime);
  /// Delivers one value as the server would (the driver's `remote` command); raises Completed.
  void Set(const std::string& key, const nlohmann::json& value);

  /// The range a numeric value must lie in, both ends included.
  struct Range {
    double min;
    double max;
  };
  /// Numeric values outside their key's range read as the caller's default (logged once per key
  /// and load), as a value of the wrong type does. Keys without a range take any value.
  void SetRanges(std::map<std::string, Range> ranges) { m_ranges = std::move(ranges); }

  /// Every delivered value by key (the file's object with Set()'s values over it).
  const nlohmann::json& Values() const { return m_values; }

  /// Subscribes a handler; returns an id for Unsubscribe.
  int SubscribeCompleted(CompletedHandler handler);
  void Unsubscribe(int id);

 private:
  /// What tells one version of the file from another: modification time and size.
  struct FileStamp {
    long long modified = 0;
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
  };

  /// The delivered value under `key`, or nullptr.
  const nlohmann::json* Find(const std::string& key) const;
  /// Logs, once per key and load, that `key` holds `got` where `wanted` was expected.
  void ReportWrongType(const std::string& key, const char* wanted, const nlohmann::json& got,
                       const nlohmann::json& def) const;
  /// Whether `value` lies in the range of `key` (or `key` has none); logs once when it does not.
  bool InRange(const std::string& key, double value, const nlohmann::json& got,
               const nlohmann::json& def) const;
  /// The file's stamp, or nothing when there is no file at m_path.
  std::optional<FileStamp> ReadStamp() const;
  void RaiseCompleted(bool fromServer, bool changed, int response);

  std::string m_path;
  std::string m_shippedPath;
  nlohmann::json m_values = nlohmann::json::object();
  bool m_loaded = false;
  bool m_nextLoadCached = false;
  std::optional<FileStamp> m_fileStamp;
  std::optional<double> m_lastPoll;
  mutable std::set<std::string> m_reportedKeys;
  std::map<int, CompletedHandler> m_handlers;
  std::map<std::string, Range> m_ranges;
  int m_nextHandlerId = 1;
};

}  // namespace zv
