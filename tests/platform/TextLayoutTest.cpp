/*
 * Tests the path from a string to a block of lines: where a line may break, how wide it measures,
 * and which font size makes the block fit its box. The table cases and the label test use made-up
 * fonts with simple arithmetic, so expected breaks and sizes can be worked out by hand. Tests on
 * TextRasterizer use a real font and are skipped on a machine without one; they check relations
 * and bounds instead of exact pixels. A font's revision links the two halves: it rises when
 * measurements change, so that a label's layout is made anew.
 */
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SimpleLineBreaks.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextRasterizer.h"

namespace zv {
namespace {

/// A font whose Latin characters are half a pixel size wide and whose other characters are a
/// whole pixel size wide; lines are 1.25 pixel sizes apart.
class GridFont : public TextMeasure {
 public:
  // Adds up half pixel sizes, one for an ASCII byte and two for a longer character, and halves the
  // product at the end. "SETTINGS" at 15 is 8 * 15 / 2 = 60 px; an odd product rounds down, so a
  // single "a" at 15 is 7 px.
  int LineWidth(const std::string& line, int px, bool) override {
    int halves = 0;
    for (std::size_t i = 0; i < line.size();) {
      const auto c = static_cast<unsigned char>(line[i]);
      // The lead byte gives the length of the UTF-8 sequence. Continuation bytes are not checked,
      // so the tables must hand this font valid UTF-8.
      const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      halves += n == 1 ? 1 : 2;
      i += n;
    }
    return halves * px / 2;
  }
  // The quarter is a whole-number division: 25 px at size 20, but 18 at 15 and 17 at 14.
  int LineSkip(int px) override { return px + px / 4; }
};

/// GridFont that can be made twice as wide, as another font would measure.
class SwitchableFont : public GridFont {
 public:
  int LineWidth(const std::string& line, int px, bool bold) override {
    return GridFont::LineWidth(line, px, bold) * m_widthFactor;
  }
  std::uint64_t revision() const override { return m_revision; }
  // The factor and the revision change together. The label's text and box stay the same, so the
  // revision is the sign that an earlier layout no longer holds.
  void Widen() {
    m_widthFactor = 2;
    ++m_revision;
  }

 private:
  int m_widthFactor = 1;
  std::uint64_t m_revision = 0;
};

// The first four fields are the input; lines, fontSize and fits are what the layout must give
// back.
struct LayoutCase {
  const char* name;
  std::string text;
  TextStyle style;
  glm::vec2 box;
  std::vector<std::string> lines;
  float fontSize;
  bool fits;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class TextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Lines and size are checked even where fits is false: text that overflows is still laid out in
// full, as "EINSTELLUNGEN" is in a 100 px box.
TEST_P(TextLayoutTest, BreaksAndSizesTheBlock) {
  const LayoutCase& c = GetParam();
  GridFont font;
  const TextLayout layout = LayOutText(c.text, c.style, c.box, 1.0f, font);
  EXPECT_EQ(layout.lines, c.lines);
  EXPECT_FLOAT_EQ(layout.fontSize, c.fontSize);
  EXPECT_EQ(layout.fits, c.fits);
}

// With best fit off the size stays 20 and a block too large is reported through fits. Two lines
// need 25 + 20 = 45 px of height, which with the 7 px makes the 52 of
// "TwoLinesNeedALineSkipAndAnEm".
constexpr TextStyle kFixed{.fontSize = 20.0f, .bestFit = false};
// The size may drop from 20 to 10. In the 48 by 38 box, "aa bb" over "cc" at 14 needs 35 px across
// and 17 + 14 = 31 down, just within 38 - 7; at 15 the height would be 18 + 15 = 33. At the
// minimum the search ends, fitting or not: "EINSTELLUNGEN" at 10 is 65 px and overflows its 60 px
// box.
constexpr TextStyle kFit{.fontSize = 20.0f, .bestFit = true, .minFontSize = 10.0f};
// Without wrapping, "fly over" stays one line of 80 px and is reported as not fitting its 40 px
// box.
constexpr TextStyle kNoWrap{.fontSize = 20.0f, .wrap = false, .bestFit = false};

// At size 20 a Latin character is 10 px wide and a CJK one 20 px; a line is 25 px apart. A
// block keeps 4 px from each edge of its box, so a box has 7 px more than its text needs (one
// pixel of slack).
INSTANTIATE_TEST_SUITE_P(
    Text, TextLayoutTest,
    ::testing::Values(
        LayoutCase{"FitsOnOneLine", "TAP TO PLAY", kFixed, {117, 27}, {"TAP TO PLAY"}, 20, true},
        LayoutCase{"WrapsAtSpaces",
                   "fly over the hill",
                   kFixed,
                   {90, 100},
                   {"fly over", "the hill"},
                   20,
                   true},
        LayoutCase{
            "SpacesAtABreakAreDropped", "ab   cd", kFixed, {30, 100}, {"ab", "cd"}, 20, true},
        LayoutCase{"ExplicitBreaksHold",
                   "LEVEL 3\nCOMPLETED!",
                   kFixed,
                   {200, 100},
                   {"LEVEL 3", "COMPLETED!"},
                   20,
                   true},
        LayoutCase{"EmptyLinesStay", "a\n\nb", kFixed, {200, 100}, {"a", "", "b"}, 20, true},
        LayoutCase{"CjkBreaksBetweenCharacters",
                   "等级等级等",
                   kFixed,
                   {67, 100},
                   {"等级等", "级等"},
                   20,
                   true},
        LayoutCase{"ClosingMarksStayWithTheirWord",
                   "飞越越。",
                   kFixed,
                   {60, 100},
                   {"飞越", "越。"},
                   20,
                   true},
        LayoutCase{"LatinRunsInsideCjkStayWhole",
                   "看ABC看",
                   kFixed,
                   {40, 100},
                   {"看", "ABC", "看"},
                   20,
                   true},
        LayoutCase{"ALongWordOverflows",
                   "EINSTELLUNGEN",
                   kFixed,
                   {100, 100},
                   {"EINSTELLUNGEN"},
                   20,
                   false},
        LayoutCase{"TooManyLinesOverflow", "a b c", kFixed, {10, 40}, {"a", "b", "c"}, 20, false},
        LayoutCase{"TwoLinesNeedALineSkipAndAnEm", "a b", kFixed, {17, 52}, {"a", "b"}, 20, true},
        LayoutCase{
            "WithoutWrapALineStaysWhole", "fly over", kNoWrap, {40, 100}, {"fly over"}, 20, false},
        LayoutCase{
            "BestFitShrinksAWordUntilItFits", "SETTINGS", kFit, {67, 37}, {"SETTINGS"}, 15, true},
        LayoutCase{
            "AWordThatFitsSmallerIsNotCut", "受け取る", kFit, {67, 37}, {"受け取る"}, 15, true},
        LayoutCase{"AWordTooLongEvenSmallerBreaksBetweenIdeographs",
                   "受け取る受け取る",
                   kFit,
                   {87, 100},
                   {"受け取る", "受け取る"},
                   20,
                   true},
        LayoutCase{"TouchingTheEdgeIsNoFit", "OK", kFixed, {20, 20}, {"OK"}, 20, false},
        LayoutCase{"BestFitKeepsTheSizeThatFits", "OK", kFit, {120, 30}, {"OK"}, 20, true},
        LayoutCase{"BestFitStopsAtTheMinimum",
                   "EINSTELLUNGEN",
                   kFit,
                   {60, 30},
                   {"EINSTELLUNGEN"},
                   10,
                   false},
        LayoutCase{"BestFitRewrapsAtTheSmallerSize",
                   "aa bb cc",
                   kFit,
                   {48, 38},
                   {"aa bb", "cc"},
                   14,
                   true}),
    [](const ::testing::TestParamInfo<LayoutCase>& p) { return p.param.name; });

TEST(TextLayoutBreaks, OpportunitiesFollowSpacesAndIdeographs) {
  // Results are byte offsets at which a new line would start. Here 3 is the "c" and 7 the "e",
  // past both spaces, so a run of spaces gives one break.
  EXPECT_EQ(BreakOpportunities("ab cd  ef"), (std::vector<std::size_t>{3, 7}));
  // Each ideograph takes three bytes: 3 lies between the two, and 7 follows the second one and its
  // space. There is no break at 6, before the space.
  EXPECT_EQ(BreakOpportunities("等级 1"), (std::vector<std::size_t>{3, 7}));
  EXPECT_EQ(BreakOpportunities("「等」"), (std::vector<std::size_t>{}));
  EXPECT_EQ(BreakOpportunities(""), (std::vector<std::size_t>{}));
  // The two bad bytes and the space fill offsets 0 to 2, so the break falls at 3, before the "a".
  EXPECT_EQ(BreakOpportunities("\xff\xfe a"), (std::vector<std::size_t>{3}))
      << "malformed bytes are single characters";
}

TEST(TextLayoutCache, ALabelIsLaidOutAgainWhenItsFontChanges) {
  Scene scene;
  Object& object = scene.CreateObject("label");
  // At size 40 the word measures 160 px, and 320 px once widened. Both stay inside 400, so neither
  // wrapping nor shrinking can hide the change.
  object.AddComponent<RectTransform>().sizeDelta = {400.0f, 100.0f};
  Text& label = object.AddComponent<Text>();
  label.text = "SETTINGS";
  label.fontSize = 40.0f;
  SwitchableFont font;
  const float narrow = LayoutOf(label, font).size.x;
  font.Widen();
  EXPECT_GT(LayoutOf(label, font).size.x, narrow) << "the same text, measured by the new font";
}

TEST(TextLayoutFont, AnotherFontReplacesTheOldAndOneThatCannotOpenKeepsIt) {
  TextRasterizer font;
  if (!font.available()) GTEST_SKIP() << "no TrueType font on this machine";
  const std::string first = font.fontPath();
  // A failed switch must leave everything as it was: the path, the revision at 0, and a font that
  // still measures.
  EXPECT_FALSE(font.SwitchFont("/nonexistent/font.ttf"));
  EXPECT_EQ(font.fontPath(), first);
  EXPECT_EQ(font.revision(), 0u);
  EXPECT_GT(font.LineWidth("Settings", 30, false), 0);
  // The revision counts successful switches, not changes of path, so opening the same file again
  // still raises it.
  ASSERT_TRUE(font.SwitchFont(first)) << "the same file opens again";
  EXPECT_EQ(font.revision(), 1u);
  EXPECT_EQ(font.LineWidth("Settings", 30, true), font.Render("Settings", 30, true).width);
}

// The two functions are compared with each other, not with fixed offsets, so a change to the rules
// of one must be matched in the other for these strings.
TEST(TextLayoutBreaks, TheSimpleRulesOfABuildWithoutTheLibraryBreakAlike) {
  for (const char* text : {"ab cd  ef", "等级 1", "「等」", "", "飞越越。"}) {
    EXPECT_EQ(SimpleLineBreaks(text), BreakOpportunities(text)) << text;
  }
}

TEST(TextLayoutFont, TheRealFontMeasuresWhatItDraws) {
  TextRasterizer font;
  if (!font.available()) GTEST_SKIP() << "no TrueType font on this machine";
  for (const char* line : {"TAP TO PLAY", "等级 12", "Настройки"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(font.LineWidth(line, 40, true), font.Render(line, 40, true).width);
  }
  // Many sizes, as a label scaled by an effect asks for: old fonts close, sizes stay right.
  const int first = font.LineWidth("Settings", 20, false);
  // Runs through 99 further sizes, bold at the even ones. Size 20 is then measured again and must
  // give its first width, even if its font had been closed and reopened meanwhile.
  for (int px = 21; px < 120; ++px) EXPECT_GT(font.LineWidth("Settings", px, px % 2 == 0), first);
  EXPECT_EQ(font.LineWidth("Settings", 20, false), first);
  // The font found on the machine decides the exact breaks, so only the fit, a minimum of three
  // lines and the width limit are checked.
  const TextLayout layout = LayOutText(
      "We and our partners would like to use data from this device to show you personalised ads.",
      TextStyle{.fontSize = 50.0f}, {820.0f, 520.0f}, 0.5f, font);
  EXPECT_TRUE(layout.fits);
  EXPECT_GT(layout.lines.size(), 2u);
  EXPECT_LE(layout.size.x, 820.0f);
}

}  // namespace
}  // namespace zv
