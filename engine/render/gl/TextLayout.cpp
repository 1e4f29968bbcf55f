/*
 * Decodes UTF-8 into code points, splits them into lines and places a quad for each visible glyph.
 * Measuring and layout share the same line breaking, so they agree on where lines end. Both
 * overwrite the scratch vectors even though they are const, so one object must not be used from
 * two threads at once.
 */
#include "engine/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
constexpr size_t kNone = static_cast<size_t>(-1);
}  // namespace

// Needs pos to be inside the text. The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC. Every
// failure still advances one byte, so a decoding loop always ends.
char32_t decodeUtf8(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacement;
  }
  if (pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Rejects values encoded in more bytes than needed, such as C0 80 for zero, along with
  // surrogates and values beyond the Unicode range.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacement;
  }
  pos += length;
  return cp;
}

// Lines are half-open index ranges that leave out the newline or space they broke at. With
// advances of 10 and a limit of 40, "ab cd" overflows at d: the first line ends at the space with
// width 20, and the second starts at c with 40 - 30 = 10 before d is added.
void TextLayout::breakLines(std::string_view text, const TextStyle& style, float maxWidth) const {
  codePoints_.clear();
  for (size_t pos = 0; pos < text.size();) codePoints_.push_back(decodeUtf8(text, pos));
  lines_.clear();

  const float scale = style.fontSize / font_.pixelHeight();
  const size_t n = codePoints_.size();
  size_t lineStart = 0;
  float width = 0;
  size_t lastSpace = kNone;
  float widthBeforeSpace = 0;
  float widthAfterSpace = 0;
  for (size_t i = 0; i < n; ++i) {
    const char32_t cp = codePoints_[i];
    if (cp == U'\n') {
      lines_.push_back({lineStart, i, width});
      lineStart = i + 1, width = 0, lastSpace = kNone;
      continue;
    }
    const float advance = font_.glyph(cp).advance * scale;
    // Requiring a character already on the line guarantees progress even when a single glyph is
    // wider than the limit.
    if (style.wrap && i > lineStart && width + advance > maxWidth) {
      if (cp == U' ') {  // the break swallows the space
        lines_.push_back({lineStart, i, width});
        lineStart = i + 1, width = 0, lastSpace = kNone;
        continue;
      }
      if (lastSpace != kNone) {
        lines_.push_back({lineStart, lastSpace, widthBeforeSpace});
        lineStart = lastSpace + 1, width -= widthAfterSpace, lastSpace = kNone;
      } else {  // one word wider than the line: break inside it
        lines_.push_back({lineStart, i, width});
        lineStart = i, width = 0;
      }
    }
    if (cp == U' ') lastSpace = i, widthBeforeSpace = width, widthAfterSpace = width + advance;
    width += advance;
  }
  // Added even when empty, so text ending in a newline has a blank last line.
  lines_.push_back({lineStart, n, width});
}

Vec2 TextLayout::measure(std::string_view text, const TextStyle& style, float maxWidth) const {
  if (text.empty()) return {0, 0};
  breakLines(text, style, maxWidth);
  float widest = 0;
  for (const Line& line : lines_) widest = std::max(widest, line.width);
  const float lineHeight = font_.lineHeight() * style.fontSize / font_.pixelHeight() * style.lineSpacing;
  return {widest, lineHeight * static_cast<float>(lines_.size())};
}

void TextLayout::layout(std::string_view text, const TextStyle& style, const Vec2& min, const Vec2& max,
                        TextLayoutResult& out) const {
  out.glyphs.clear();
  out.size = {0, 0};
  out.lineCount = 0;
  if (text.empty() || style.fontSize <= 0) return;
  breakLines(text, style, max.x - min.x);

  const float scale = style.fontSize / font_.pixelHeight();
  const float lineHeight = font_.lineHeight() * scale * style.lineSpacing;
  const float totalHeight = lineHeight * static_cast<float>(lines_.size());
  float top = max.y;
  // For a rectangle from 0 to 100 and text 40 high, Middle puts the top at 70 and Bottom at 40.
  // Text taller than the rectangle overflows equally at both ends when centred.
  if (style.vertical == VerticalAlign::Middle) top = max.y - (max.y - min.y - totalHeight) * 0.5f;
  if (style.vertical == VerticalAlign::Bottom) top = min.y + totalHeight;

  float widest = 0;
  for (size_t l = 0; l < lines_.size(); ++l) {
    const Line& line = lines_[l];
    widest = std::max(widest, line.width);
    float x = min.x;
    if (style.horizontal == HorizontalAlign::Center) x = (min.x + max.x - line.width) * 0.5f;
    if (style.horizontal == HorizontalAlign::Right) x = max.x - line.width;
    // Whole-pixel pens keep small text crisp.
    x = std::round(x);
    // With y pointing up, the baseline lies one ascent below the line's top, and each further line
    // moves down.
    const float baseline = std::round(top - font_.ascent() * scale - lineHeight * static_cast<float>(l));
    for (size_t i = line.begin; i < line.end; ++i) {
      const GlyphMetrics& g = font_.glyph(codePoints_[i]);
      // Glyphs without area, such as spaces, add no quad but still advance the pen.
      if (g.max.x > g.min.x && g.max.y > g.min.y) {
        out.glyphs.push_back({Vec2(x, baseline) + g.min * scale, Vec2(x, baseline) + g.max * scale, g.uvMin, g.uvMax});
      }
      x += g.advance * scale;
    }
  }
  out.size = {widest, totalHeight};
  out.lineCount = static_cast<int>(lines_.size());
}

}  // namespace engine
