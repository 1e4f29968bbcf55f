/*
 * Covers the path from UTF-8 bytes to placed glyphs: decoding into code points, looking them up in
 * the font atlas, measuring and wrapping lines, and aligning them in a rectangle whose y axis
 * points up. The layout tests share one atlas loaded for the suite, while the decoder and the
 * atlas loader are also tested on their own with malformed input. Bad text yields replacement
 * characters, but a bad font throws.
 */
#include "engine/render/gl/TextLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { font_ = std::make_unique<FontAtlas>(FontAtlas::fromFile(FontAtlas::kDefaultFontPath)); }
  static void TearDownTestSuite() { font_.reset(); }
  static const FontAtlas& font() { return *font_; }

  static TextLayoutResult lay(const std::string& text, const TextStyle& style, Vec2 min, Vec2 max) {
    TextLayoutResult out;
    TextLayout(font()).layout(text, style, min, max, out);
    return out;
  }

 private:
  static inline std::unique_ptr<FontAtlas> font_;
};

TEST_F(TextLayoutTest, FontCoversPortuguese) {
  const std::string text = "ãõçáéíóúâêôàÃÕÇÁÉÍÓÚÂÊÔÀü€–“”…";
  size_t pos = 0;
  // Ends because decodeUtf8 moves pos forward on each call, by one byte even when the input is
  // malformed.
  while (pos < text.size()) {
    const char32_t cp = decodeUtf8(text, pos);
    EXPECT_TRUE(font().hasGlyph(cp)) << "U+" << std::hex << static_cast<uint32_t>(cp);
  }
  EXPECT_GT(font().ascent(), 0.0f);
  // Measured from the baseline with y up, so the descent is negative.
  EXPECT_LT(font().descent(), 0.0f);
  // The atlas stores one value per pixel, without colour channels.
  EXPECT_EQ(font().pixels().size(), static_cast<size_t>(font().width()) * font().height());
}

TEST_F(TextLayoutTest, WidthGrowsWithTextAndScalesWithFontSize) {
  TextLayout layout(font());
  TextStyle small;
  small.fontSize = 12;
  TextStyle big = small;
  big.fontSize = 36;
  const Vec2 a = layout.measure("Velocidade", small);
  const Vec2 b = layout.measure("Velocidade", big);
  EXPECT_GT(a.x, 0.0f);
  // 36 / 12 = 3, so size has to act as a plain scale on the same metrics.
  EXPECT_NEAR(b.x, a.x * 3, 0.01f);
  EXPECT_NEAR(b.y, a.y * 3, 0.01f);
  EXPECT_GT(layout.measure("Velocidade máxima", small).x, a.x);
  EXPECT_EQ(layout.measure("", small), Vec2(0, 0));
}

TEST_F(TextLayoutTest, LineBreaksAndWrapping) {
  TextLayout layout(font());
  TextStyle style;
  style.fontSize = 20;
  const float oneLine = layout.measure("a", style).y;
  EXPECT_NEAR(layout.measure("um\ndois\ntrês", style).y, oneLine * 3, 1e-3f);

  style.wrap = true;
  const float wordWidth = layout.measure("moto", style).x;
  // Room for two words and the space between them but not for a third, so five words break as 2 +
  // 2 + 1, three lines.
  const float maxWidth = wordWidth * 2.5f;
  const Vec2 wrapped = layout.measure("moto moto moto moto moto", style, maxWidth);
  EXPECT_LE(wrapped.x, maxWidth);
  EXPECT_NEAR(wrapped.y, oneLine * 3, 1e-3f);  // two words fit per line
  // One word wider than the line breaks inside the word rather than overflowing.
  const Vec2 narrow = layout.measure("motocicleta", style, wordWidth);
  EXPECT_LE(narrow.x, wordWidth + 1e-3f);
  EXPECT_GE(narrow.y, oneLine * 2 - 1e-3f);
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
  const Vec2 min{100, 100}, max{500, 300};
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
  };
  const Case cases[] = {{HorizontalAlign::Left, VerticalAlign::Top},
                        {HorizontalAlign::Center, VerticalAlign::Middle},
                        {HorizontalAlign::Right, VerticalAlign::Bottom}};
  for (const Case& c : cases) {
    TextStyle style;
    style.fontSize = 24;
    style.horizontal = c.h;
    style.vertical = c.v;
    const TextLayoutResult r = lay("Iniciar", style, min, max);
    ASSERT_EQ(r.glyphs.size(), 7u);
    // Starts inverted, so the first glyph sets all four limits.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const PlacedGlyph& g : r.glyphs) {
      left = std::min(left, g.min.x), right = std::max(right, g.max.x);
      bottom = std::min(bottom, g.min.y), top = std::max(top, g.max.y);
    }
    // Ink may reach slightly past a glyph's origin or advance, hence the two pixels of slack
    // sideways.
    EXPECT_GE(left, min.x - 2);
    EXPECT_LE(right, max.x + 2);
    EXPECT_GE(bottom, min.y);
    EXPECT_LE(top, max.y);
    const float centreX = (left + right) / 2, centreY = (bottom + top) / 2;
    // The ink's edge or centre sits where the alignment puts it (glyph bearings
    // and the font's ascent leave a few pixels of slack).
    const float inkX = c.h == HorizontalAlign::Left ? left : c.h == HorizontalAlign::Center ? centreX : right;
    // The rectangle spans 100 to 500 by 100 to 300, so its centre is (300, 200).
    const float wantX = c.h == HorizontalAlign::Left ? min.x : c.h == HorizontalAlign::Center ? 300 : max.x;
    EXPECT_NEAR(inkX, wantX, 4);
    // With y up, text at the top touches max.y and text at the bottom touches min.y.
    const float inkY = c.v == VerticalAlign::Top ? top : c.v == VerticalAlign::Middle ? centreY : bottom;
    const float wantY = c.v == VerticalAlign::Top ? max.y : c.v == VerticalAlign::Middle ? 200 : min.y;
    EXPECT_NEAR(inkY, wantY, 10);
  }
}

TEST_F(TextLayoutTest, GlyphUvsAddressTheAtlas) {
  TextStyle style;
  const TextLayoutResult r = lay("Ação", style, {0, 0}, {200, 50});
  // Six bytes but four characters; glyphs are counted per character.
  ASSERT_EQ(r.glyphs.size(), 4u);
  for (const PlacedGlyph& g : r.glyphs) {
    EXPECT_LT(g.uvMin.x, g.uvMax.x);
    EXPECT_GT(g.uvMin.y, g.uvMax.y);  // v grows downward in the atlas, y upward on screen
    EXPECT_GE(g.uvMin.x, 0.0f);
    EXPECT_LE(g.uvMin.y, 1.0f);
  }
  EXPECT_EQ(r.lineCount, 1);
}

TEST_F(TextLayoutTest, IllFormedUtf8DrawsReplacementGlyphs) {
  TextStyle style;
  // 0xC3 announces a two-byte character, but 0x28 cannot continue it. Only the first byte is
  // replaced, and 0x28 is then read as "(" in its own right.
  const TextLayoutResult r = lay(std::string("a\xC3\x28z\xFF", 5), style, {0, 0}, {300, 50});
  EXPECT_EQ(r.glyphs.size(), 5u);  // a, U+FFFD, (, z, U+FFFD
}

TEST(Utf8DecodeTest, DecodesCharactersAndRejectsIllFormedUnits) {
  struct Case {
    std::string bytes;
    char32_t expected;
    size_t advance;
  };
  // The three-byte case assembles 0x2, 0x02 and 0x2C into 0x20AC, the euro sign. Rejected input
  // advances by a single byte whatever length its first byte announces, so a valid character right
  // after it is not swallowed.
  const Case cases[] = {{"A", U'A', 1},
                        {"\xC3\xA7", U'ç', 2},
                        {"\xE2\x82\xAC", U'€', 3},
                        {"\xF0\x9F\x8F\x8D", 0x1F3CD, 4},
                        {"\xC0\xAF", 0xFFFD, 1},          // overlong
                        {"\xED\xA0\x80", 0xFFFD, 1},      // surrogate
                        {"\xE2\x82", 0xFFFD, 1},          // truncated
                        {"\x80", 0xFFFD, 1},              // stray continuation
                        {"\xF4\x90\x80\x80", 0xFFFD, 1}};  // above U+10FFFF
  for (const Case& c : cases) {
    size_t pos = 0;
    // decodeUtf8 updates pos, which started at 0, so its value afterwards is the number of bytes
    // consumed.
    EXPECT_EQ(decodeUtf8(c.bytes, pos), c.expected) << testing::PrintToString(c.bytes);
    EXPECT_EQ(pos, c.advance);
  }
}

TEST(FontAtlasTest, RejectsWhatIsNotAFont) {
  // A missing path, bytes that are no font and an empty buffer all raise the same error type, so a
  // caller needs one handler.
  EXPECT_THROW(FontAtlas::fromFile("/nonexistent/font.ttf"), FontError);
  EXPECT_THROW(FontAtlas::fromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}), FontError);
  EXPECT_THROW(FontAtlas::fromMemory({}), FontError);
}

}  // namespace
}  // namespace engine
