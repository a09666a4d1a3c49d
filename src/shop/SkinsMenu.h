#pragma once

#include <string>
#include <vector>

namespace zv {

/// The ownership mask of the special skins pack, in the stored form of every skin kind (one "0"
/// or "1" character per entry of the catalogue's `m_newSkinsPrefabs`). The pack belongs to the
/// player: reading the stored mask owns every special skin, so none is ever locked.
class SkinsMenu {
 public:
  SkinsMenu() = delete;

  /// The number of special skins: the catalogue's pack, or the store's default count without a
  /// catalogue.
  static int NewSkinsCount();

  /// The stored mask, every skin owned. A stored text that lacks one (a pack grown since it was
  /// written, a damaged store) is completed and stored again.
  static std::vector<bool> GetMaskNewSkins();
  /// `mask` parsed: one flag per special skin, true where the character is "1".
  static std::vector<bool> GetMaskNewSkinsRaw(const std::string& mask);
  /// Owns `skinToOpen` in `shopMask` (the caller's array changes) and stores the rebuilt text.
  static void SetMaskNewSkins(int skinToOpen, std::vector<bool>& shopMask);
  /// The same without storing: the rebuilt text.
  static std::string SetMaskNewSkinsRaw(int skinToOpen, std::vector<bool>& shopMask);
  /// The special skins not owned, ascending: none, since the pack is the player's.
  static std::vector<int> GetLockedNewSkinsIndex();
  /// The positions of `shopMask` not owned, ascending.
  static std::vector<int> GetLockedNewSkinsIndexRaw(const std::vector<bool>& shopMask);
  /// Whether some special skin is locked; the additional item offer comes only while it is not.
  static bool HasLocked();
};

}  // namespace zv
