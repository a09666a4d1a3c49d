#include "shop/SkinMask.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zv {
namespace {

using Flags = std::vector<bool>;

TEST(SkinMask, StoredTextReadsAsOneFlagPerCatalogueItem) {
  struct Case {
    const char* text;
    int count;
    Flags owned;
  } cases[] = {
      {"1", 5, {true, false, false, false, false}},     // the stored default: item 0 only
      {"", 3, {false, false, false}},                   // nothing owned, not even item 0
      {"1x1?0", 5, {true, false, true, false, false}},  // anything but "1" is not owned
      {"11111", 3, {true, true, true}},                 // a longer text is read up to the catalogue
      {"101", 4, {true, false, true, false}},  // the catalogue grew: the new item is locked
      {"1", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SkinMask::Parse(c.text, c.count), c.owned)
        << '"' << c.text << "\" with " << c.count << " items";
  }
}

TEST(SkinMask, OwningRebuildsTheTextAtTheCatalogueLength) {
  struct Case {
    const char* stored;
    int count;
    int own;
    const char* written;
  } cases[] = {
      {"1", 5, 3, "10010"},     {"", 2, 1, "01"},
      {"1x1?", 4, 1, "1110"},    // foreign characters are rewritten as "0"
      {"101", 4, 3, "1011"},     // the grown catalogue's text grows with it
      {"11111", 3, 0, "111"},    // a longer text is cut to the catalogue
      {"10010", 5, 3, "10010"},  // owning an owned item stores the same text
  };
  for (const Case& c : cases) {
    Flags mask = SkinMask::Parse(c.stored, c.count);
    EXPECT_EQ(SkinMask::Own(mask, c.own), c.written) << '"' << c.stored << "\" own " << c.own;
    EXPECT_TRUE(SkinMask::IsOwned(mask, c.own));
  }
}

TEST(SkinMask, AnIndexOutsideTheCatalogueOwnsNothing) {
  for (const int index : {-1, 3, 40}) {
    Flags mask = SkinMask::Parse("1", 3);
    EXPECT_EQ(SkinMask::Own(mask, index), "100") << index;
    EXPECT_EQ(SkinMask::Count(mask), 1) << index;
    EXPECT_FALSE(SkinMask::IsOwned(mask, index)) << index;
  }
}

TEST(SkinMask, CountsAndListsTheLockedItemsInOrder) {
  const Flags mask = SkinMask::Parse("10110", 7);
  EXPECT_EQ(SkinMask::Count(mask), 3);
  EXPECT_EQ(SkinMask::Locked(mask), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_TRUE(SkinMask::Locked(SkinMask::Parse("111", 3)).empty());
}

}  // namespace
}  // namespace zv
