/*
 * Bakes the requested code point ranges of a font into one coverage image and records each glyph's
 * metrics for layout. Loading validates the font and settings, retries packing with a larger image
 * until the glyphs fit, then converts the packer's y-down boxes to the y-up offsets used by
 * layout. Lookups afterwards touch only the finished table, so the font bytes are not kept.
 */
#include "engine/render/gl/FontAtlas.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace engine {

namespace {

// Empty pixels between glyphs, so filtered sampling at a glyph's edge does not pick up its
// neighbour.
constexpr int kPadding = 2;

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FontError("cannot open font " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Packs every range into a w x h image; false when they do not fit.
bool pack(const std::vector<uint8_t>& font, const FontAtlasSettings& settings, int w, int h,
          std::vector<uint8_t>& pixels, std::vector<std::vector<stbtt_packedchar>>& packed) {
  // Each attempt starts from a blank image, so nothing remains of a smaller one that failed.
  pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  stbtt_pack_context context;
  if (!stbtt_PackBegin(&context, pixels.data(), w, h, 0, kPadding, nullptr)) return false;
  stbtt_PackSetOversampling(&context, 1, 1);
  std::vector<stbtt_pack_range> ranges;
  packed.assign(settings.ranges.size(), {});
  for (size_t i = 0; i < settings.ranges.size(); ++i) {
    const CodePointRange& r = settings.ranges[i];
    // The last code point is inclusive, hence the plus one: 0x20 to 0x7E gives 95 entries.
    packed[i].resize(static_cast<size_t>(r.last - r.first) + 1);
    stbtt_pack_range range{};
    // A positive size means pixel height from ascent to descent, matching the scale applied to the
    // line metrics in fromMemory.
    range.font_size = settings.pixelHeight;
    range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
    range.num_chars = static_cast<int>(packed[i].size());
    // The packer writes through this pointer later, so packed must not be resized before packing
    // is done.
    range.chardata_for_range = packed[i].data();
    ranges.push_back(range);
  }
  const int ok = stbtt_PackFontRanges(&context, font.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
  stbtt_PackEnd(&context);
  return ok != 0;
}

}  // namespace

FontAtlas FontAtlas::fromFile(const std::filesystem::path& path, const FontAtlasSettings& settings) {
  return fromMemory(readFile(path), settings);
}

FontAtlas FontAtlas::fromMemory(std::vector<uint8_t> fontData, const FontAtlasSettings& settings) {
  // This structure points into fontData, so the bytes must stay alive and unmoved until the last
  // stbtt call.
  stbtt_fontinfo info;
  const int offset = fontData.empty() ? -1 : stbtt_GetFontOffsetForIndex(fontData.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, fontData.data(), offset)) throw FontError("not a TrueType font");
  if (settings.pixelHeight <= 0) throw FontError("font pixel height must be positive");
  for (const CodePointRange& r : settings.ranges) {
    if (r.last < r.first) throw FontError("font code point range is reversed");
  }

  FontAtlas atlas;
  atlas.pixelHeight_ = settings.pixelHeight;
  const float scale = stbtt_ScaleForPixelHeight(&info, settings.pixelHeight);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  atlas.ascent_ = static_cast<float>(ascent) * scale;
  atlas.descent_ = static_cast<float>(descent) * scale;
  atlas.lineGap_ = static_cast<float>(lineGap) * scale;

  std::vector<std::vector<stbtt_packedchar>> packed;
  int w = 256, h = 256;
  // Doubles width and height in turn: 256 x 256, then 512 x 256, then 512 x 512.
  while (!pack(fontData, settings, w, h, atlas.pixels_, packed)) {
    if (w >= 8192) throw FontError("font ranges do not fit in an 8192 x 8192 atlas");
    if (w <= h) {
      w *= 2;
    } else {
      h *= 2;
    }
  }
  atlas.width_ = w;
  atlas.height_ = h;

  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (size_t i = 0; i < settings.ranges.size(); ++i) {
    for (size_t k = 0; k < packed[i].size(); ++k) {
      const char32_t cp = settings.ranges[i].first + static_cast<char32_t>(k);
      // Glyph index 0 is the font's own missing-glyph shape. Skipping it keeps hasGlyph false and
      // lets lookups use the replacement.
      if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;  // not in this font
      const stbtt_packedchar& c = packed[i][k];
      GlyphMetrics g;
      g.advance = c.xadvance;
      // Negating y swaps top and bottom: a yoff of -35 and a yoff2 of 0 become min.y 0 and max.y
      // 35.
      g.min = {c.xoff, -c.yoff2};
      g.max = {c.xoff2, -c.yoff};
      // uvMin belongs to the glyph's bottom-left corner, so it takes y1, the lower edge in a
      // top-row-first image.
      g.uvMin = {static_cast<float>(c.x0) / fw, static_cast<float>(c.y1) / fh};
      g.uvMax = {static_cast<float>(c.x1) / fw, static_cast<float>(c.y0) / fh};
      atlas.glyphs_[cp] = g;
    }
  }
  // Prefers U+FFFD, then the question mark. With neither baked, missing_ stays all zero, so
  // unknown characters have no size and no advance.
  if (auto it = atlas.glyphs_.find(0xFFFD); it != atlas.glyphs_.end()) {
    atlas.missing_ = it->second;
  } else if (auto q = atlas.glyphs_.find(U'?'); q != atlas.glyphs_.end()) {
    atlas.missing_ = q->second;
  }
  return atlas;
}

const GlyphMetrics& FontAtlas::glyph(char32_t codePoint) const {
  auto it = glyphs_.find(codePoint);
  return it == glyphs_.end() ? missing_ : it->second;
}

}  // namespace engine
