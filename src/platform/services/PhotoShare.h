#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

/// Shares a run's photo. On the desktop it is saved as a PNG in the player's pictures folder
/// (`Zorvane/` under it); in a browser the page offers it to the system's share sheet, or
/// downloads it where sharing files is not offered.
class PhotoShare {
 public:
  /// The folder under the pictures folder that holds the game's photos.
  static constexpr const char* kFolder = "Zorvane";

  struct Result {
    bool ok = false;
    /// The file written (desktop), empty otherwise.
    std::filesystem::path path;
    /// What went wrong, when not ok.
    std::string error;
  };

  /// Shares RGBA pixels of `size` (top row first), the photo of a run of `distance` m.
  static Result Share(const std::vector<std::uint8_t>& rgba, glm::ivec2 size, int distance);

  /// Saves the photo under `pictures`/kFolder (made when missing) with a new file name for a run
  /// of `distance` m at `now`; never replaces a file.
  static Result SaveTo(const std::filesystem::path& pictures, const std::vector<std::uint8_t>& rgba,
                       glm::ivec2 size, int distance, std::time_t now);

  /// The pictures folder as the desktop names it: XDG_PICTURES_DIR in
  /// `$XDG_CONFIG_HOME/user-dirs.dirs` (or `~/.config/user-dirs.dirs`), else in the
  /// environment, else `~/Pictures`. Empty without a home.
  static std::filesystem::path PicturesFolder();
  /// The same from explicit values (tests): the home folder, XDG_CONFIG_HOME and
  /// XDG_PICTURES_DIR (empty: unset).
  static std::filesystem::path PicturesFolder(const std::string& home,
                                              const std::string& configHome,
                                              const std::string& environment);
  /// A photo's file name, letters, digits and dashes only: "zorvane-812m-20270103-191636.png".
  static std::string FileName(int distance, std::time_t now);
};

}  // namespace zv
