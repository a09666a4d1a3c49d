/*
 * Tests how lines of text pixels are packed into shared texture pages. Add returns a place made of
 * a texture and a position, with texture 0 meaning no room, and Remove gives a place back. Space
 * is reused by the shelf, so a shelf takes new lines from its start only after its last line has
 * gone. The atlas makes GL textures, so each test runs under a fixture that opens an offscreen
 * window first.
 */
#include "platform/render/LineAtlas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/GameWindow.h"

namespace zv {
namespace {

class RenderLineAtlas : public ::testing::Test {
 protected:
  // The driver variable must be set before the window opens, as SDL reads it when video starts.
  // Skipping here also skips the test body.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    m_window = GameWindow::Open("line atlas test", 16, 16);
    if (!m_window) GTEST_SKIP() << "the offscreen video driver gives no GL 3.3 context here";
  }
  /// Texels of a line `size` across.
  static std::vector<std::uint8_t> Texels(glm::ivec2 size) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(size.x * size.y), 200);
  }
  std::unique_ptr<GameWindow> m_window;
};

/// Whether two places' rooms (their borders included) overlap.
bool Overlap(const LineAtlas::Place& a, glm::ivec2 sa, const LineAtlas::Place& b, glm::ivec2 sb) {
  // Each rectangle is widened by the gap on all sides. The comparisons are strict, so borders that
  // merely touch do not count as overlapping.
  const glm::ivec2 g(LineAtlas::kGap);
  return a.texture == b.texture && a.at.x - g.x < b.at.x + sb.x + g.x &&
         b.at.x - g.x < a.at.x + sa.x + g.x && a.at.y - g.y < b.at.y + sb.y + g.y &&
         b.at.y - g.y < a.at.y + sa.y + g.y;
}

TEST_F(RenderLineAtlas, LinesShareAPageApartAndAShelfEmptiedIsFilledAgain) {
  LineAtlas atlas;
  const glm::ivec2 line(300, 40);
  const glm::ivec2 small(60, 20);
  const auto pixels = Texels(line);
  const LineAtlas::Place a = atlas.Add(pixels.data(), line);
  const LineAtlas::Place b = atlas.Add(pixels.data(), line);
  const LineAtlas::Place c = atlas.Add(pixels.data(), small);
  ASSERT_NE(a.texture, 0u);
  EXPECT_EQ(b.texture, a.texture);
  EXPECT_EQ(c.texture, a.texture);
  EXPECT_FALSE(Overlap(a, line, b, line));
  EXPECT_FALSE(Overlap(a, line, c, small));
  EXPECT_FALSE(Overlap(b, line, c, small));
  EXPECT_NE(c.at.y, a.at.y) << "a much shorter line goes on a shelf of its own";
  EXPECT_EQ(atlas.pageCount(), 1u);

  // Both lines of the shelf have to go before it starts over; the small line stays, so the page
  // itself is not empty.
  atlas.Remove(a);
  atlas.Remove(b);
  const LineAtlas::Place again = atlas.Add(pixels.data(), line);
  EXPECT_EQ(again.at, a.at) << "the emptied shelf starts over";
}

TEST_F(RenderLineAtlas, WhatHasNoRoomGetsNoPlace) {
  LineAtlas atlas;
  const glm::ivec2 wide(LineAtlas::kPageSize, 10);
  EXPECT_EQ(atlas.Add(Texels(wide).data(), wide).texture, 0u) << "wider than a page";
  // Lines that fill every page: the next has no place, until one goes.
  const glm::ivec2 block(LineAtlas::kPageSize / 2 - 2 * LineAtlas::kGap,
                         LineAtlas::kPageSize / 2 - 2 * LineAtlas::kGap);
  // With its gap on both sides a block takes exactly half a page each way, so a page holds four:
  // two shelves of two.
  const auto pixels = Texels(block);
  std::vector<LineAtlas::Place> places;
  for (int i = 0; i < 4 * LineAtlas::kMaxPages; ++i) {
    places.push_back(atlas.Add(pixels.data(), block));
    ASSERT_NE(places.back().texture, 0u) << i;
  }
  EXPECT_EQ(atlas.pageCount(), static_cast<std::size_t>(LineAtlas::kMaxPages));
  EXPECT_EQ(atlas.Add(pixels.data(), block).texture, 0u);
  // Places 0 and 1 share the first shelf, so removing one of them is not enough.
  atlas.Remove(places[1]);
  EXPECT_EQ(atlas.Add(pixels.data(), block).texture, 0u) << "its shelf still holds a line";
  atlas.Remove(places[0]);
  EXPECT_NE(atlas.Add(pixels.data(), block).texture, 0u);
}

}  // namespace
}  // namespace zv
