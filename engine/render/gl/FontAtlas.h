#pragma once
// A TrueType font rasterised once into a single-channel coverage image, with
// the metrics text layout needs. The default ranges cover Latin-1 and Latin
// Extended-A (all of Portuguese and the other Western European languages)
// plus common punctuation; other characters draw as the replacement glyph.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct FontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One baked glyph at the atlas's pixel height. Offsets are from the pen on
// the baseline, y up; uvs address the atlas with v = 0 at its top row.
struct GlyphMetrics {
  float advance = 0;
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  Vec2 uvMin{0, 0};
  Vec2 uvMax{0, 0};
};

struct CodePointRange {
  char32_t first;
  char32_t last;  // inclusive
};

struct FontAtlasSettings {
  float pixelHeight = 48;
  std::vector<CodePointRange> ranges{{0x20, 0x7E},     {0xA0, 0xFF},     {0x100, 0x17F},
                                     {0x2013, 0x2014}, {0x2018, 0x201D}, {0x2022, 0x2022},
                                     {0x2026, 0x2026}, {0x20AC, 0x20AC}, {0xFFFD, 0xFFFD}};
};

class FontAtlas {
 public:
  // Throws FontError when the file cannot be read or is not a usable font.
  static FontAtlas fromFile(const std::filesystem::path& path, const FontAtlasSettings& settings = {});
  static FontAtlas fromMemory(std::vector<uint8_t> fontData, const FontAtlasSettings& settings = {});

  // The font every text uses by default.
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  float pixelHeight() const { return pixelHeight_; }
  // Distance from the baseline to the top of the tallest glyphs (positive) and
  // to the bottom of the lowest ones (negative), and the extra line gap.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  // The glyph of a code point, or the replacement glyph when it was not baked.
  const GlyphMetrics& glyph(char32_t codePoint) const;
  bool hasGlyph(char32_t codePoint) const { return glyphs_.count(codePoint) != 0; }

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height coverage bytes, top row first (v = row / height).
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  FontAtlas() = default;

  float pixelHeight_ = 0;
  float ascent_ = 0;
  float descent_ = 0;
  float lineGap_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::unordered_map<char32_t, GlyphMetrics> glyphs_;
  GlyphMetrics missing_;
};

}  // namespace engine
