#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

/// Pages of one-channel textures that the interface's line textures share, so that the lines
/// of a frame draw from one texture and their quads join into few draws. A page is filled in
/// shelves (rows of lines of about one height); a shelf whose lines are all removed is filled
/// again from its start. Every line keeps a border of kGap empty texels, so that reading
/// between texels or a texel beside it never reaches another line. Needs a current GL context
/// for its whole life.
class LineAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 2;
  static constexpr int kGap = 2;

  /// Where a line went: its page's texture, and its texels' top left corner there.
  struct Place {
    unsigned texture = 0;  ///< 0: it did not fit
    int page = -1;
    int shelf = -1;
    glm::ivec2 at{0};
  };

  LineAtlas() = default;
  ~LineAtlas();
  LineAtlas(const LineAtlas&) = delete;
  LineAtlas& operator=(const LineAtlas&) = delete;

  /// Copies `size` one-channel texels (rows top first) into a page; no texture when the pages
  /// have no room (the caller then makes a texture of its own).
  Place Add(const std::uint8_t* texels, glm::ivec2 size);
  /// Gives a line's room back.
  void Remove(const Place& place);
  /// A one-channel texture of its own, filtered between texels and clamped at its edges.
  static unsigned MakeTexture(glm::ivec2 size, const std::uint8_t* texels);
  /// Drops every page (new ones take the current texture filtering).
  void Clear();
  std::size_t pageCount() const { return m_pages.size(); }

 private:
  struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
    int lines = 0;
  };
  struct Page {
    unsigned texture = 0;
    std::vector<Shelf> shelves;
    int top = 0;  ///< where the next new shelf starts
  };

  /// A shelf of `page` with room for `size` (border included), or -1.
  static int ShelfFor(Page& page, glm::ivec2 size);
  /// A new, empty page, or null past kMaxPages.
  Page* NewPage();

  std::vector<Page> m_pages;
};

}  // namespace zv
