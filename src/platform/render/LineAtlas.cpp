/*
 * Packs small one-channel images into a few large textures. Adding one tries the pages in order,
 * picks or opens a shelf in the first with room, and writes the texels with a border at the
 * shelf's fill position. Shelves only fill to the right; removing lines counts them down, and the
 * position returns to the start when the count reaches zero. The caller keeps the returned place
 * and hands it back once, as a second removal would count off another line.
 */
#include "platform/render/LineAtlas.h"

#include <algorithm>

#include "platform/render/Gl.h"
#include "platform/render/GlRenderer.h"

namespace zv {

namespace {

/// A line goes on a shelf no more than this much taller than itself (in texels), so that short
/// lines do not use up the room of tall ones.
int MostWaste(int height) { return height / 3 + 4; }

}  // namespace

LineAtlas::~LineAtlas() { Clear(); }

void LineAtlas::Clear() {
  for (const Page& page : m_pages) glDeleteTextures(1, &page.texture);
  m_pages.clear();
}

int LineAtlas::ShelfFor(Page& page, glm::ivec2 size) {
  int best = -1;
  for (std::size_t i = 0; i < page.shelves.size(); ++i) {
    const Shelf& shelf = page.shelves[i];
    // A room 24 texels high takes shelves from 24 to 36 high; among those that fit, the lowest
    // wins.
    const bool fits = shelf.height >= size.y && shelf.height <= size.y + MostWaste(size.y) &&
                      shelf.x + size.x <= kPageSize;
    if (fits && (best < 0 || shelf.height < page.shelves[static_cast<std::size_t>(best)].height))
      best = static_cast<int>(i);
  }
  // Either a shelf was found or `best` is still -1 and the page has no height left for a new one.
  if (best >= 0 || page.top + size.y > kPageSize) return best;
  // The new shelf is exactly as high as this room. Its width needs no check, since Add has refused
  // anything wider than a page.
  page.shelves.push_back({page.top, size.y, 0, 0});
  page.top += size.y;
  return static_cast<int>(page.shelves.size() - 1);
}

unsigned LineAtlas::MakeTexture(glm::ivec2 size, const std::uint8_t* texels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The rows are packed byte to byte. With GL's default alignment of 4, a row 5 texels wide would
  // be read as 8 bytes and the image would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  GlRenderer::ApplyTextureFiltering();
  return texture;
}

LineAtlas::Page* LineAtlas::NewPage() {
  if (static_cast<int>(m_pages.size()) >= kMaxPages) return nullptr;
  Page page;
  // The page starts as zeros because texture storage made without data has undefined contents.
  const std::vector<std::uint8_t> empty(static_cast<std::size_t>(kPageSize * kPageSize), 0);
  page.texture = MakeTexture(glm::ivec2(kPageSize), empty.data());
  m_pages.push_back(std::move(page));
  // The pointer holds only until the page list next changes.
  return &m_pages.back();
}

LineAtlas::Place LineAtlas::Add(const std::uint8_t* texels, glm::ivec2 size) {
  const glm::ivec2 room = size + 2 * kGap;
  if (size.x <= 0 || size.y <= 0 || room.x > kPageSize || room.y > kPageSize) return {};
  Place place;
  // The index may go one past the last page, which makes a new one. An empty page takes any room
  // that passed the size check, so the loop ends there or at the page limit.
  for (std::size_t p = 0; p <= m_pages.size() && place.shelf < 0; ++p) {
    Page* page = p < m_pages.size() ? &m_pages[p] : NewPage();
    if (!page) return {};
    place.page = static_cast<int>(p);
    place.shelf = ShelfFor(*page, room);
  }
  Page& page = m_pages[static_cast<std::size_t>(place.page)];
  Shelf& shelf = page.shelves[static_cast<std::size_t>(place.shelf)];
  // The texels with their border, over whatever the room held before. The border repeats the
  // edge texels, so that the line reads as a texture of its own clamped at its edges does.
  std::vector<std::uint8_t> block(static_cast<std::size_t>(room.x * room.y));
  for (int y = 0; y < room.y; ++y) {
    const int row = std::clamp(y - kGap, 0, size.y - 1);
    for (int x = 0; x < room.x; ++x) {
      const int column = std::clamp(x - kGap, 0, size.x - 1);
      block[static_cast<std::size_t>(y * room.x + x)] = texels[row * size.x + column];
    }
  }
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelf.x, shelf.y, room.x, room.y, GL_RED, GL_UNSIGNED_BYTE,
                  block.data());
  place.texture = page.texture;
  // The place names the line's own first texel, inside the border.
  place.at = glm::ivec2(shelf.x, shelf.y) + kGap;
  shelf.x += room.x;
  ++shelf.lines;
  return place;
}

void LineAtlas::Remove(const Place& place) {
  if (place.page < 0 || place.page >= static_cast<int>(m_pages.size())) return;
  Page& page = m_pages[static_cast<std::size_t>(place.page)];
  // A place from before Clear may name a page or shelf that no longer matches; it is ignored.
  if (page.texture != place.texture || place.shelf < 0 ||
      place.shelf >= static_cast<int>(page.shelves.size()))
    return;
  Shelf& shelf = page.shelves[static_cast<std::size_t>(place.shelf)];
  // Room comes back only with the shelf's last line. The old texels stay, as the next line writes
  // its whole room, border included; the shelf keeps its height and its part of the page.
  if (--shelf.lines <= 0) {
    shelf.lines = 0;
    shelf.x = 0;
  }
}

}  // namespace zv
