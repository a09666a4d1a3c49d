#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

/// One analytics event as a device sends it: a JSON object a line, {"device", "session", "seq",
/// "source", "event", "params", "time"}. `seq` numbers the device's events in the order they
/// were written; with `device` it names the event, so a batch sent again stores nothing twice.
struct CollectedEvent {
  std::string device;
  std::string session;
  std::int64_t seq = 0;
  std::string source;
  std::string name;
  std::string params;  ///< compact JSON
  std::string time;
};

/// A line the collector will not store, and why.
struct RejectedLine {
  std::size_t line = 0;   ///< from 1
  std::int64_t seq = -1;  ///< -1 when the line gave none
  std::string reason;
};

/// A batch body read line by line within the collector's bounds.
struct CollectorBatch {
  static constexpr std::size_t kMaxBodyBytes = 1u << 20;
  static constexpr std::size_t kMaxLines = 1000;
  static constexpr std::size_t kMaxLineBytes = 16u << 10;
  static constexpr std::size_t kMaxIdChars = 64;    ///< device, session
  static constexpr std::size_t kMaxNameChars = 64;  ///< source, event
  static constexpr std::size_t kMaxTimeChars = 40;
  static constexpr std::size_t kMaxParamsBytes = 8u << 10;

  std::vector<CollectedEvent> events;
  std::vector<RejectedLine> rejected;
  /// Set when the body as a whole is refused (too large, too many lines): nothing is stored.
  std::string refusal;

  static CollectorBatch Parse(std::string_view body);
};

}  // namespace zv
