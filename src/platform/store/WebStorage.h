#pragma once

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
};

}  // namespace zv
