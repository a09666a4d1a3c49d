#pragma once

#include <cstdint>
#include <string>

namespace zv {

/// The save's folder in the browser: an in-memory folder mirrored to the page's IndexedDB, read
/// back before the game opens its store and written out after every committed save and when the
/// page is hidden. On the desktop every call is a no-op: files there are durable as written.
class WebStorage {
 public:
  /// Starts loading `dir` from the browser's storage (web only; returns at once).
  static void Mount(const std::string& dir);
  /// Whether the folder is loaded: always on the desktop. A browser without storage (private
  /// windows of some browsers) counts as loaded, with an empty folder and a logged warning.
  static bool Ready();
  /// Writes the folder out to the browser's storage. Calls while a write is in flight are
  /// folded into one more write when it ends.
  static void Persist();

  /// Keeps `ticks`, the latest trusted time seen, in the page's synchronous storage at once: a
  /// page closed while the folder is still being written out loses seconds of it, not the time
  /// of the absence it measures. Written again with every Persist().
  static void NoteLastSeen(std::int64_t ticks);
  /// The time that NoteLastSeen kept in an earlier visit of the page; 0 when there is none (and
  /// always on the desktop).
  static std::int64_t LastSeen();
};

}  // namespace zv
