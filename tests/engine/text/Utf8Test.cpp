#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/BoolText.h"

namespace engine {
namespace {

using namespace std::string_literals;

static_assert(BoolText(true) == "True" && BoolText(false) == "False");

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(Utf8, TruncateEndsOnAWholeCharacter) {
  struct Case {
    std::string text;
    std::size_t maxBytes;
    std::string expected;
  };
  const std::string fourteenA = repeat("ã", 14);  // 28 bytes
  const Case cases[] = {
      {"Guest", 29, "Guest"},
      {fourteenA + "é", 29, fourteenA},                             // 30 bytes: the é would be split
      {fourteenA + "e", 29, fourteenA + "e"},                       // exactly 29
      {repeat("x", 40), 29, repeat("x", 29)},
      {repeat("€", 10), 29, repeat("€", 9)},                        // 3-byte characters
      {repeat("x", 26) + "🏍", 29, repeat("x", 26)},                // 4-byte character across the cut
      {repeat("x", 25) + "🏍", 29, repeat("x", 25) + "🏍"},
      {"João", 0, ""},
      {"", 29, ""},
      // Ill-formed units are kept or dropped whole.
      {"a\xE2\x82", 2, "a"},
      {"a\xE2\x82", 3, "a\xE2\x82"},
      {"\x80\x80\x80", 2, "\x80\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8::truncateBytes(c.text, c.maxBytes), c.expected) << c.text << " / " << c.maxBytes;
  }
}

TEST(Utf8, TruncatedValidTextStaysValidAtEveryLength) {
  const std::string text = "Zé 🏍 da Conceição €5 名前";
  for (std::size_t max = 0; max <= text.size(); ++max) {
    const std::string_view cut = Utf8::truncateBytes(text, max);
    ASSERT_TRUE(Utf8::isValid(cut)) << max;
    ASSERT_EQ(text.substr(0, cut.size()), cut);
    ASSERT_LE(cut.size(), max);
    ASSERT_GT(cut.size() + 4, max) << "cut more than one character at " << max;
  }
}

TEST(Utf8, Utf16LengthCountsSurrogatePairsAndReplacements) {
  struct Case {
    std::string text;
    std::size_t expected;
  };
  const Case cases[] = {
      {"", 0},
      {"Guest", 5},
      {"Zé", 2},
      {"€", 1},
      {"🏍", 2},
      {"🏍️", 3},                    // U+1F3CD U+FE0F
      {"👨‍👩‍👧", 8},                    // three people joined by two ZWJ
      {"🇧🇷", 4},
      {repeat("😀", 16), 32},       // the longest accepted player name
      {"a\0b"s, 3},
      // One U+FFFD per maximal ill-formed subsequence.
      {"\xFF", 1},
      {"\xE2\x82", 1},              // truncated 3-byte sequence
      {"a\xF0\x9F\x8F", 2},         // truncated 4-byte sequence
      {"\xE0\x80\x80", 3},          // overlong: each byte alone
      {"\xC0\xAF", 2},
      {"\xED\xA0\x80", 3},          // surrogate
      {"\xF4\x90\x80\x80", 4},      // above U+10FFFF
      {"\xE1\x80" "A", 2},          // sequence broken by an ASCII byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::utf16Length(c.text), c.expected) << c.text;
}

TEST(Utf8, Utf16UnitsDecodeEachCharacterAndReplaceEachIllFormedUnit) {
  struct Case {
    std::string text;
    std::u16string expected;
  };
  const Case cases[] = {
      {"", u""},
      {"Zé€", u"Z\u00E9\u20AC"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},      // U+10FFFF
      {"🏍", u"\xD83C\xDFCD"},
      {"a\0b"s, u"a\0b"s},
      {"\xE2\x82" "A", u"\uFFFDA"},               // truncated sequence: one replacement
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},   // overlong: each byte alone
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // surrogate
      {"a\xF0\x9F\x8F", u"a\uFFFD"},
  };
  for (const Case& c : cases) {
    const std::u16string units = Utf8::utf16Units(c.text);
    EXPECT_EQ(units, c.expected) << c.text;
    EXPECT_EQ(units.size(), Utf8::utf16Length(c.text)) << c.text;
  }
}

TEST(Utf8, IsValidFollowsTheWellFormedRanges) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"Oficina_Peça_Índex", true},
      {"\xE0\xA0\x80", true},        // U+0800, the first 3-byte character
      {"\xEF\xBF\xBF", true},        // U+FFFF
      {"\xF4\x8F\xBF\xBF", true},    // U+10FFFF
      {"\xF0\x9F\x8F\x8D", true},
      {"nul\0inside"s, true},
      {"\x80", false},
      {"\xC1\xBF", false},           // overlong 2-byte
      {"\xE0\x9F\xBF", false},       // overlong 3-byte
      {"\xF0\x8F\xBF\xBF", false},   // overlong 4-byte
      {"\xED\xBF\xBF", false},       // surrogate
      {"\xF4\x90\x80\x80", false},
      {"\xF5\x80\x80\x80", false},
      {"ok\xC3", false},             // cut in the middle of "é"
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::isValid(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace engine
