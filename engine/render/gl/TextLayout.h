#pragma once
// Places the characters of a UTF-8 string in a rectangle with a FontAtlas:
// explicit line breaks, optional word wrap, horizontal and vertical
// alignment, and the size the text needs. Pure CPU work in pixel units (or
// any unit: sizes scale with fontSize).

#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/FontAtlas.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float fontSize = 14;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = false;          // break lines at spaces to fit the rectangle's width
  float lineSpacing = 1;      // multiple of the font's line height
};

// One character's quad in layout units (bottom-left origin, y up).
struct PlacedGlyph {
  Vec2 min;
  Vec2 max;
  Vec2 uvMin;
  Vec2 uvMax;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;  // visible characters only (no spaces)
  Vec2 size{0, 0};                  // width of the widest line, height of all lines
  int lineCount = 0;
};

class TextLayout {
 public:
  explicit TextLayout(const FontAtlas& font) : font_(font) {}

  // Lays `text` out inside the rectangle min..max.
  void layout(std::string_view text, const TextStyle& style, const Vec2& min, const Vec2& max,
              TextLayoutResult& out) const;
  // The size the text needs; with wrap, lines break at maxWidth.
  Vec2 measure(std::string_view text, const TextStyle& style, float maxWidth = math::kInfinity) const;

 private:
  struct Line {
    size_t begin;  // index into the decoded code points
    size_t end;
    float width;
  };
  void breakLines(std::string_view text, const TextStyle& style, float maxWidth) const;

  const FontAtlas& font_;
  // Scratch reused between calls (layout runs every frame for every text).
  mutable std::vector<char32_t> codePoints_;
  mutable std::vector<Line> lines_;
};

// Decodes the UTF-8 character at `pos` and moves past it. Each ill-formed
// unit decodes as U+FFFD and advances by one byte.
char32_t decodeUtf8(std::string_view text, size_t& pos);

}  // namespace engine
