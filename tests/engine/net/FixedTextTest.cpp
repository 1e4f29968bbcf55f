/*
 * Checks how fixed-capacity text cuts long input: it keeps whole UTF-8 characters up to 29 bytes
 * for FixedString32 and 509 for FixedString512, and stores ill-formed bytes unchanged while
 * reporting them as invalid.
 */
#include <gtest/gtest.h>

#include "engine/net/wire/FixedText.h"

using namespace engine;

namespace {

struct CutCase {
  std::string input;
  size_t expectedBytes;
};

class FixedString32Test : public ::testing::TestWithParam<CutCase> {};

TEST_P(FixedString32Test, CutsAtTheLastWholeCharacterThatFits) {
  const FixedString32 text(GetParam().input);
  EXPECT_EQ(text.size(), GetParam().expectedBytes);
  // The kept bytes must be an exact prefix of the input, so a cut may drop characters but not
  // replace or pad them.
  EXPECT_EQ(text.str(), GetParam().input.substr(0, GetParam().expectedBytes));
  EXPECT_TRUE(text.isValidUtf8());
}

const std::string e2 = "\xC3\xA9";          // é, 2 bytes
const std::string e3 = "\xE2\x82\xAC";      // €, 3 bytes
const std::string e4 = "\xF0\x9F\x98\x80";  // 😀, 4 bytes

// The "b" case has 27 + 3 + 1 bytes: the 3-byte character would end at byte 30, so the cut falls
// at 27. The "b" is dropped too, although it would fit alone.
INSTANTIATE_TEST_SUITE_P(Boundaries, FixedString32Test,
                         ::testing::Values(CutCase{"", 0}, CutCase{std::string(29, 'a'), 29},
                                           CutCase{std::string(30, 'a'), 29}, CutCase{std::string(27, 'a') + e2, 29},
                                           CutCase{std::string(28, 'a') + e2, 28}, CutCase{std::string(26, 'a') + e3, 29},
                                           CutCase{std::string(27, 'a') + e3 + "b", 27},
                                           CutCase{std::string(25, 'a') + e4, 29},
                                           CutCase{std::string(26, 'a') + e4, 26}));

TEST(FixedTextTest, TheLongCapacityCutsTheSameWay) {
  const std::string text = std::string(507, 'x') + e3;  // 510 bytes, the last character straddles 509
  const FixedString512 cut(text);
  EXPECT_EQ(cut.size(), 507u);
  EXPECT_EQ(FixedString512(std::string(509, 'y')).size(), 509u);
}

TEST(FixedTextTest, IllFormedInputIsKeptAndFlagged) {
  const FixedString32 text(std::string("ab\xC3"));
  EXPECT_EQ(text.size(), 3u);
  EXPECT_FALSE(text.isValidUtf8());
}

}  // namespace
