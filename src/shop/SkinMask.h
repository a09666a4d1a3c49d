#pragma once

#include <string>
#include <vector>

namespace zv {

/// The ownership mask of one skin kind. Stored as a text of "0"/"1" characters, character i for
/// item i of the kind's catalogue array; item i is owned only when character i exists and is
/// "1", so the text may be shorter or longer than the catalogue. The working form holds one flag
/// per catalogue item.
class SkinMask {
 public:
  SkinMask() = delete;

  /// `count` flags read from `text`.
  static std::vector<bool> Parse(const std::string& text, int count);
  /// One character per flag, "1" owned, "0" not.
  static std::string Build(const std::vector<bool>& mask);
  /// Marks item `index` owned and returns the rebuilt text. An index outside the mask is logged
  /// and leaves the mask as it was.
  static std::string Own(std::vector<bool>& mask, int index);
  /// Whether `index` names an owned item.
  static bool IsOwned(const std::vector<bool>& mask, int index);
  /// The number of owned items.
  static int Count(const std::vector<bool>& mask);
  /// The indices of the items not owned, ascending.
  static std::vector<int> Locked(const std::vector<bool>& mask);
};

}  // namespace zv
