/*
 * Writes values with ByteWriter and reads them back with ByteReader, checking exact round trips
 * and the refusal of malformed input. Reads return false on bad input, and the first failure makes
 * the reader refuse everything after it. Hand-built byte sequences cover encodings the writer
 * would not produce.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/bytes/ByteReader.h"
#include "engine/bytes/ByteWriter.h"

using namespace engine;

namespace {

// Keeps the low eight bits of each value, so entries should lie in 0 to 255.
std::vector<uint8_t> bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

TEST(ByteIoTest, VarintsRoundTripAtTheirLengthBoundaries) {
  // Each byte carries seven bits: 127 is the last value to fit in one and 16383 the last in two,
  // so 128 and 16384 need one byte more.
  for (uint64_t v : {uint64_t{0}, uint64_t{127}, uint64_t{128}, uint64_t{16383}, uint64_t{16384},
                     uint64_t{0xFFFFFFFF}, std::numeric_limits<uint64_t>::max()}) {
    ByteWriter w;
    w.varint(v);
    ByteReader r(w.view());
    // Not zero, so that reading back the value 0 proves the output was written.
    uint64_t out = 1;
    ASSERT_TRUE(r.varint(out)) << v;
    EXPECT_EQ(out, v);
    EXPECT_TRUE(r.atEnd());
  }
  ByteWriter w;
  w.varint(300);
  // 300 is 2 * 128 + 44: the low group 44 (0x2C) goes first with the continuation bit set, giving
  // 0xAC, and then 2.
  EXPECT_EQ(w.data(), bytes({0xAC, 0x02}));
}

TEST(ByteIoTest, ZigzagKeepsSmallMagnitudesShortAndCoversTheRange) {
  for (int32_t v : {0, -1, 1, -64, 63, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
    ByteWriter w;
    w.zigzag(v);
    // Zigzag maps 63 to 126 and -64 to 127, the largest values that fit in one varint byte.
    if (v >= -64 && v <= 63) {
      EXPECT_EQ(w.size(), 1u) << v;
    }
    ByteReader r(w.view());
    int32_t out = 0;
    ASSERT_TRUE(r.zigzag(out));
    EXPECT_EQ(out, v);
  }
}

struct BadVarint {
  const char* what;
  std::vector<uint8_t> input;
  // Largest value the reader is told to accept; anything above it is refused even if well encoded.
  uint64_t max;
};

class BadVarintTest : public ::testing::TestWithParam<BadVarint> {};

TEST_P(BadVarintTest, IsRefused) {
  ByteReader r(GetParam().input);
  uint64_t out = 42;
  EXPECT_FALSE(r.varint(out, GetParam().max));
  EXPECT_EQ(out, 42u) << "output untouched";
  EXPECT_TRUE(r.failed());
}

// In the padded case 0x81 0x00 means 1, which fits in one byte. Nine groups hold 63 bits, so a
// tenth byte may add only one more. In the last case 0x81 0x01 is 129, one above the limit of 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadVarintTest,
    ::testing::Values(BadVarint{"truncated", bytes({0x80}), UINT64_MAX},
                      BadVarint{"padded with a zero group", bytes({0x81, 0x00}), UINT64_MAX},
                      BadVarint{"eleven bytes", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
                                UINT64_MAX},
                      BadVarint{"tenth byte above one bit",
                                bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02}), UINT64_MAX},
                      BadVarint{"above the limit", bytes({0x81, 0x01}), 128}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so spaces are replaced.
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(ByteIoTest, AFailedReaderStaysFailed) {
  const auto input = bytes({0x01, 0x02});
  ByteReader r(input);
  uint32_t word = 0;
  EXPECT_FALSE(r.u32le(word));
  uint8_t byte = 0;
  EXPECT_FALSE(r.u8(byte)) << "the bytes are still there, but the input is already known bad";
  // Nothing remains after a failure, yet atEnd stays false, so a failed read cannot pass for fully
  // consumed input.
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_FALSE(r.atEnd());
}

TEST(ByteIoTest, FloatsKeepTheirBitsAndNonFiniteOnesAreRefused) {
  ByteWriter w;
  w.f32le(-0.0f);
  w.f32le(1.17549435e-38f);
  ByteReader r(w.view());
  float a = 1, b = 0;
  ASSERT_TRUE(r.f32le(a));
  ASSERT_TRUE(r.f32le(b));
  // -0.0f compares equal to 0.0f, so only the sign bit shows that it survived.
  EXPECT_TRUE(std::signbit(a));
  EXPECT_EQ(b, 1.17549435e-38f);

  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    ByteWriter bw;
    bw.f32le(bad);
    ByteReader br(bw.view());
    float out = 0;
    EXPECT_FALSE(br.f32le(out));
  }
}

TEST(ByteIoTest, QuaternionsOutsideAUsableNormAreRefused) {
  const auto read = [](const Quat& q) {
    ByteWriter w;
    w.quat(q);
    ByteReader r(w.view());
    Quat out;
    return r.quat(out);
  };
  EXPECT_TRUE(read(Quat(1, 0, 0, 0)));
  // The norm is about 0.91: the reader accepts some drift from unit length.
  EXPECT_TRUE(read(Quat(0.9f, 0.1f, 0, 0)));
  EXPECT_FALSE(read(Quat(0, 0, 0, 0)));
  EXPECT_FALSE(read(Quat(2, 0, 0, 0)));
}

TEST(ByteIoTest, TextsMustBeValidUtf8WithinTheLimit) {
  const auto read = [](std::string_view text, size_t max) {
    ByteWriter w;
    w.text(text);
    ByteReader r(w.view());
    std::string out = "untouched";
    const bool ok = r.text(out, max);
    return ok ? out : std::string("refused");
  };
  // The limit counts bytes, not characters: these three letters take four bytes.
  EXPECT_EQ(read("ol\xC3\xA1", 4), "ol\xC3\xA1");
  EXPECT_EQ(read("ol\xC3\xA1", 3), "refused") << "too long";
  EXPECT_EQ(read("a\xC3(", 10), "refused") << "broken sequence";
  EXPECT_EQ(read("\xED\xA0\x80", 10), "refused") << "surrogate";

  ByteWriter w;
  // Writes the length prefix by hand: it promises five bytes and only one follows.
  w.varint(5);
  w.u8('a');
  ByteReader r(w.view());
  std::string out;
  EXPECT_FALSE(r.text(out, 10)) << "declared length beyond the input";
}

}  // namespace
