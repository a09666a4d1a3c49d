/*
 * Saves a picture as a PNG in the player's pictures folder, or hands it to the web page in an
 * Emscripten build. Share picks the target and logs the outcome, while SaveTo does the work for
 * both builds: it makes the folder, finds a free name and writes the file. PicturesFolder finds
 * the desktop target from the XDG settings and the home folder. Failures travel back in the
 * Result, whose `ok` is set only once the finished photo is in place.
 */
#include "platform/services/PhotoShare.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/render/GameWindow.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's share function (web/zorvane-page.js) takes the PNG's bytes and its file name.
// clang-format off
EM_JS(void, zorvane_share_photo, (const unsigned char* bytes, int length, const char* name), {
  var data = HEAPU8.slice(bytes, bytes + length);
  if (Module.sharePhoto) Module.sharePhoto(data, UTF8ToString(name));
});
// clang-format on
#endif

namespace zv {

namespace {
/// The most photos of one name's second before the file names give up.
constexpr int kMaxSameName = 100;

// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

/// A user-dirs.dirs value: "$HOME/…" or an absolute path, in double quotes.
std::optional<std::filesystem::path> DirsValue(std::string value, const std::string& home) {
  // A single quote character would pass as both front and back, hence the length check, which also
  // keeps size() - 2 from wrapping round.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  value = value.substr(1, value.size() - 2);
  if (value.rfind("$HOME", 0) == 0) {
    const std::string rest = value.substr(5);
    // With a home of "/home/me", "$HOME/Pics" gives "/home/me/Pics" and "$HOME" alone gives the
    // home folder itself. "$HOMEPics" is refused, because there the name runs on past HOME.
    if (!rest.empty() && rest.front() != '/') return std::nullopt;
    return std::filesystem::path(home + rest);
  }
  if (value.empty() || value.front() != '/') return std::nullopt;
  return std::filesystem::path(value);
}

/// XDG_PICTURES_DIR in a user-dirs.dirs file, when it names a folder (the last line that does).
std::optional<std::filesystem::path> FromDirsFile(const std::filesystem::path& file,
                                                  const std::string& home) {
  // A missing file simply yields no lines, so the result is empty and the caller goes on to its
  // next source.
  std::ifstream in(file);
  std::optional<std::filesystem::path> found;
  for (std::string line; std::getline(in, line);) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    // The key must start the line, so commented-out and indented entries are passed over.
    if (line.rfind(kKey, 0) != 0) continue;
    if (auto dir = DirsValue(line.substr(kKey.size()), home)) {
      // A later usable line replaces this one, but a later malformed line only logs and leaves it
      // standing.
      found = dir;
    } else {
      Log::Warn("{}: XDG_PICTURES_DIR is not a quoted absolute or $HOME path; ignored",
                file.string());
    }
  }
  return found;
}
}  // namespace

std::filesystem::path PhotoShare::PicturesFolder() {
  return PicturesFolder(Env("HOME"), Env("XDG_CONFIG_HOME"), Env("XDG_PICTURES_DIR"));
}

// The sources rank as follows: the user-dirs.dirs file, then an absolute XDG_PICTURES_DIR from the
// environment, then "Pictures" in the home folder. Without a home the result is an empty path,
// which SaveTo turns into an error. Whether the folder exists is not checked here.
std::filesystem::path PhotoShare::PicturesFolder(const std::string& home,
                                                 const std::string& configHome,
                                                 const std::string& environment) {
  if (home.empty()) return {};
  // A relative XDG_CONFIG_HOME is invalid, as for every XDG variable.
  const std::filesystem::path config = !configHome.empty() && configHome.front() == '/'
                                           ? std::filesystem::path(configHome)
                                           : std::filesystem::path(home) / ".config";
  if (auto dir = FromDirsFile(config / "user-dirs.dirs", home)) return *dir;
  if (!environment.empty() && environment.front() == '/') return environment;
  return std::filesystem::path(home) / "Pictures";
}

// The time is in UTC and a negative distance counts as 0. A distance of 1234 at 10:00:00 on 10
// March 2024 gives "zorvane-1234m-20240310-100000.png".
std::string PhotoShare::FileName(int distance, std::time_t now) {
  std::tm parts{};
  gmtime_r(&now, &parts);
  return fmt::format("zorvane-{}m-{:04}{:02}{:02}-{:02}{:02}{:02}.png", std::max(0, distance),
                     parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                     parts.tm_min, parts.tm_sec);
}

PhotoShare::Result PhotoShare::SaveTo(const std::filesystem::path& pictures,
                                      const std::vector<std::uint8_t>& rgba, glm::ivec2 size,
                                      int distance, std::time_t now) {
  Result result;
  if (pictures.empty()) {
    result.error = "no home folder to find the pictures folder in";
    return result;
  }
  const std::filesystem::path folder = pictures / kFolder;
  std::error_code ec;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    result.error = "cannot make " + folder.string() + ": " + ec.message();
    return result;
  }
  const std::string name = FileName(distance, now);
  // Cuts the four characters of ".png", so a counter can go before the extension.
  const std::string stem = name.substr(0, name.size() - 4);
  // Tries the plain name first, then "-2" up to "-100". The search matters because the rename
  // below would replace an existing photo of the same name.
  for (int i = 1; i <= kMaxSameName && result.path.empty(); ++i) {
    const std::filesystem::path path = folder / (i == 1 ? name : fmt::format("{}-{}.png", stem, i));
    if (!std::filesystem::exists(path, ec)) result.path = path;
  }
  if (result.path.empty()) {
    result.error = "every name for the photo in " + folder.string() + " is taken";
    return result;
  }
  // Written beside its place and renamed into it, so that no half-written photo is left.
  const std::filesystem::path partial = result.path.string() + ".partial";
  if (!GameWindow::SavePng(partial.string(), rgba, size, result.error)) {
    std::filesystem::remove(partial, ec);
    // The path was filled in before anything was written; it is cleared on failure so that a
    // failed Result never names a photo that is not there.
    result.path.clear();
    return result;
  }
  // The partial file lies in the same folder, so this stays within one file system and the photo
  // appears under its name in one step.
  std::filesystem::rename(partial, result.path, ec);
  if (ec) {
    result.error = "cannot write " + result.path.string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    result.path.clear();
    return result;
  }
  result.ok = true;
  return result;
}

PhotoShare::Result PhotoShare::Share(const std::vector<std::uint8_t>& rgba, glm::ivec2 size,
                                     int distance) {
#ifdef __EMSCRIPTEN__
  // The page gets the PNG's bytes; the file in the browser's memory goes at once.
  Result result = SaveTo("/tmp", rgba, size, distance, std::time(nullptr));
  if (!result.ok) {
    Log::Warn("the photo is not shared: {}", result.error);
    return result;
  }
  std::ifstream in(result.path, std::ios::binary);
  // Read into memory before the file is removed. The script's slice makes its own copy during the
  // call, so this buffer may go when the function returns.
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  std::error_code ec;
  std::filesystem::remove(result.path, ec);
  zorvane_share_photo(bytes.data(), static_cast<int>(bytes.size()),
                      result.path.filename().string().c_str());
  Log::Info("SHARE: the photo goes to the page ({} bytes)", bytes.size());
  // The file is gone by now, so the Result comes back with `ok` true and an empty path; callers
  // must not take an empty path for a failure.
  result.path.clear();
  return result;
#else
  Result result = SaveTo(PicturesFolder(), rgba, size, distance, std::time(nullptr));
  if (result.ok) {
    Log::Info("SHARE: the photo is saved as {}", result.path.string());
  } else {
    Log::Warn("the photo is not saved: {}", result.error);
  }
  return result;
#endif
}

}  // namespace zv
