/*
 * Turns the stored ownership text into one flag per catalogue item and back. Parse gives callers a
 * working mask, Own changes one flag and hands back the rebuilt text, and storing that text is
 * left to the caller.
 */
#include "shop/SkinMask.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace zv {

// Flags without a character stay false and characters past `count` are dropped: "101" with count 4
// gives owned, locked, owned, locked. A negative count gives an empty mask.
std::vector<bool> SkinMask::Parse(const std::string& text, int count) {
  std::vector<bool> mask(static_cast<std::size_t>(std::max(count, 0)), false);
  for (std::size_t i = 0; i < mask.size() && i < text.size(); ++i) mask[i] = text[i] == '1';
  return mask;
}

std::string SkinMask::Build(const std::vector<bool>& mask) {
  std::string text;
  text.reserve(mask.size());
  for (const bool owned : mask) text.push_back(owned ? '1' : '0');
  return text;
}

std::string SkinMask::Own(std::vector<bool>& mask, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= mask.size()) {
    Log::Error("skin {} is not in the catalogue of {} items: nothing is unlocked", index,
               mask.size());
  } else {
    mask[static_cast<std::size_t>(index)] = true;
  }
  return Build(mask);
}

// The range test comes first because indexing a vector<bool> outside its size is undefined.
bool SkinMask::IsOwned(const std::vector<bool>& mask, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < mask.size() &&
         mask[static_cast<std::size_t>(index)];
}

int SkinMask::Count(const std::vector<bool>& mask) {
  return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

std::vector<int> SkinMask::Locked(const std::vector<bool>& mask) {
  std::vector<int> locked;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!mask[i]) locked.push_back(static_cast<int>(i));
  }
  return locked;
}

}  // namespace zv
