/*
 * Connects the save folder to the browser: the C++ methods call EM_JS functions that share one
 * state object on the page, which mounts IDBFS and runs its syncs in both directions. Mount comes
 * first and its load ends later in a callback, so a caller polls Ready before it reads the folder.
 * Beside the folder, one time in whole seconds is kept in localStorage, which writes
 * synchronously. Without Emscripten the methods do nothing and report ready.
 */
#include "platform/store/WebStorage.h"

#include "platform/core/DateTime.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The state lives on Module.zorvaneStorage so that the page's own handlers (page hide) can write
// the folder out even when no frame runs any more.
// clang-format off
EM_JS(void, zorvane_storage_mount, (const char* dir), {
  var path = UTF8ToString(dir);
  var s = Module.zorvaneStorage = { path: path, ready: false, busy: false, again: false };
  s.persist = function() {
    // Until the load ends the folder may still lack the stored files, and a sync outwards would
    // then delete them from IndexedDB.
    if (!s.ready) return;
    if (s.busy) { s.again = true; return; }
    s.busy = true;
    FS.syncfs(false, function(error) {
      s.busy = false;
      if (error) console.warn('zorvane: cannot write the save to the browser storage: ' + error);
      if (s.again) { s.again = false; s.persist(); }
    });
  };
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    console.warn('zorvane: no browser storage for the save (' + e + '); it lasts until the page closes');
    s.ready = true;
    return;
  }
  FS.syncfs(true, function(error) {
    if (error) console.warn('zorvane: cannot read the save from the browser storage (' + error + '); starting without it');
    s.ready = true;
  });
});
EM_JS(int, zorvane_storage_ready, (), {
  return Module.zorvaneStorage ? (Module.zorvaneStorage.ready ? 1 : 0) : 1;
});
EM_JS(void, zorvane_storage_persist, (), {
  if (Module.zorvaneStorage) Module.zorvaneStorage.persist();
});
// Whole seconds of the game's clock: a double holds them exactly.
EM_JS(void, zorvane_last_seen_write, (double seconds), {
  try { window.localStorage.setItem('zorvane-last-seen', String(seconds)); } catch (e) {}
});
EM_JS(double, zorvane_last_seen_read, (), {
  try {
    var seconds = Number(window.localStorage.getItem('zorvane-last-seen'));
    // Unreadable text becomes NaN, which fails both comparisons, and a missing item becomes 0;
    // either way the result is 0.
    return seconds > 0 && seconds < 4e11 ? Math.floor(seconds) : 0;
  } catch (e) { return 0; }
});
// clang-format on
#endif

namespace zv {

#ifdef __EMSCRIPTEN__
namespace {
constexpr std::int64_t kTicksPerSecond = DateTime::kTicksPerSecond;
std::int64_t s_lastSeen = 0;

void WriteLastSeen(std::int64_t ticks) {
  zorvane_last_seen_write(static_cast<double>(ticks / kTicksPerSecond));
}
}  // namespace

void WebStorage::Mount(const std::string& dir) { zorvane_storage_mount(dir.c_str()); }
bool WebStorage::Ready() { return zorvane_storage_ready() != 0; }
void WebStorage::Persist() {
  // The time goes first because its write is complete on return, while the folder's sync ends
  // later.
  if (s_lastSeen > 0) WriteLastSeen(s_lastSeen);
  zorvane_storage_persist();
}
void WebStorage::NoteLastSeen(std::int64_t ticks) {
  // Within a visit the kept time only moves forward; since it starts at 0, zero and negative ticks
  // are dropped too.
  if (ticks <= s_lastSeen) return;
  s_lastSeen = ticks;
  WriteLastSeen(ticks);
}
std::int64_t WebStorage::LastSeen() {
  return static_cast<std::int64_t>(zorvane_last_seen_read()) * kTicksPerSecond;
}
#else
void WebStorage::Mount(const std::string&) {}
bool WebStorage::Ready() { return true; }
void WebStorage::Persist() {}
void WebStorage::NoteLastSeen(std::int64_t) {}
std::int64_t WebStorage::LastSeen() { return 0; }
#endif

}  // namespace zv
