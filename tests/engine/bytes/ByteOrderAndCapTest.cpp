#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/bytes/ByteReader.h"
#include "engine/bytes/ByteWriter.h"

using namespace engine;

namespace {

// One fixed-width write, its bytes on the wire, and the read that takes it back.
struct OrderCase {
  const char* what;
  std::function<void(ByteWriter&)> write;
  std::vector<uint8_t> wire;
  std::function<bool(ByteReader&, uint64_t&)> read;
  uint64_t value;
};

template <class T, bool (ByteReader::*Read)(T&)>
bool readAs(ByteReader& r, uint64_t& out) {
  T v{};
  if (!(r.*Read)(v)) return false;
  out = v;
  return true;
}

TEST(ByteOrderAndCapTest, EachWidthAndOrderPutsItsBytesWhereItSays) {
  const std::vector<OrderCase> cases = {
      {"u16le", [](ByteWriter& w) { w.u16le(0x1234); }, {0x34, 0x12}, readAs<uint16_t, &ByteReader::u16le>, 0x1234},
      {"u16be", [](ByteWriter& w) { w.u16be(0x1234); }, {0x12, 0x34}, readAs<uint16_t, &ByteReader::u16be>, 0x1234},
      {"u32le",
       [](ByteWriter& w) { w.u32le(0x01020304); },
       {4, 3, 2, 1},
       readAs<uint32_t, &ByteReader::u32le>,
       0x01020304},
      {"u32be",
       [](ByteWriter& w) { w.u32be(0x01020304); },
       {1, 2, 3, 4},
       readAs<uint32_t, &ByteReader::u32be>,
       0x01020304},
      {"u64le",
       [](ByteWriter& w) { w.u64le(0x0102030405060708); },
       {8, 7, 6, 5, 4, 3, 2, 1},
       readAs<uint64_t, &ByteReader::u64le>,
       0x0102030405060708},
      {"u64be",
       [](ByteWriter& w) { w.u64be(0x0102030405060708); },
       {1, 2, 3, 4, 5, 6, 7, 8},
       readAs<uint64_t, &ByteReader::u64be>,
       0x0102030405060708},
      {"u64be top bit",
       [](ByteWriter& w) { w.u64be(0x8000000000000001); },
       {0x80, 0, 0, 0, 0, 0, 0, 1},
       readAs<uint64_t, &ByteReader::u64be>,
       0x8000000000000001},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    ByteWriter w;
    c.write(w);
    EXPECT_EQ(w.data(), c.wire);
    EXPECT_FALSE(w.failed());

    ByteReader r(c.wire);
    uint64_t out = 0;
    ASSERT_TRUE(c.read(r, out));
    EXPECT_EQ(out, c.value);
    EXPECT_TRUE(r.atEnd());

    // One byte short: the read fails, leaves its output alone and the reader failed.
    ByteReader shortReader(std::span<const uint8_t>(c.wire).first(c.wire.size() - 1));
    uint64_t untouched = 42;
    EXPECT_FALSE(c.read(shortReader, untouched));
    EXPECT_EQ(untouched, 42u);
    EXPECT_TRUE(shortReader.failed());
    uint8_t byte = 0;
    EXPECT_FALSE(shortReader.u8(byte)) << "a failed reader stays failed";
  }
}

TEST(ByteOrderAndCapTest, AWriterOverACallersVectorAppendsAfterWhatItHeld) {
  std::vector<uint8_t> datagram = {0xAA};
  ByteWriter(datagram).u8(1).u16be(0x0203);
  ByteWriter(datagram).u32le(0x07060504);
  EXPECT_EQ(datagram, (std::vector<uint8_t>{0xAA, 1, 2, 3, 4, 5, 6, 7}));

  ByteWriter::storeU32be(datagram, 1, 0x11223344);
  EXPECT_EQ(datagram, (std::vector<uint8_t>{0xAA, 0x11, 0x22, 0x33, 0x44, 5, 6, 7}));
  ByteWriter::storeU64be(datagram, 1, 0);
  EXPECT_EQ(datagram[1], 0x11) << "a store that would not fit changes nothing";
}

// A write against the cap: what the buffer holds afterwards and whether the writer failed.
struct CapCase {
  const char* what;
  size_t cap;
  size_t heldBefore;  // bytes already in the caller's vector
  std::function<void(ByteWriter&)> write;
  size_t sizeAfter;
  bool failed;
};

TEST(ByteOrderAndCapTest, TheCapRefusesWholeWritesAndTheFailureSticks) {
  const std::string ten(10, 'x');
  const std::vector<CapCase> cases = {
      {"exactly at the cap", 4, 0, [](ByteWriter& w) { w.u32be(1); }, 4, false},
      {"one byte over", 3, 0, [](ByteWriter& w) { w.u32be(1); }, 0, true},
      {"a later fitting write is refused too", 5, 0, [](ByteWriter& w) { w.u32le(1).u32le(2).u8(3); }, 4, true},
      {"what the vector held counts", 4, 3, [](ByteWriter& w) { w.u16be(1); }, 3, true},
      {"a varint goes in whole or not at all", 2, 0, [](ByteWriter& w) { w.varint(UINT64_MAX); }, 0, true},
      {"a text's length is taken back when its bytes do not fit", 8, 0, [&ten](ByteWriter& w) { w.text(ten); }, 0,
       true},
      {"a text that fits", 11, 0, [&ten](ByteWriter& w) { w.text(ten); }, 11, false},
      {"raw bytes over the cap", 9, 0,
       [&ten](ByteWriter& w) { w.bytes(std::span(reinterpret_cast<const uint8_t*>(ten.data()), ten.size())); }, 0,
       true},
      {"a zero cap", 0, 0, [](ByteWriter& w) { w.u8(0); }, 0, true},
  };
  for (const CapCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> target(c.heldBefore, 0xEE);
    ByteWriter w(target, c.cap);
    c.write(w);
    EXPECT_EQ(target.size(), c.sizeAfter);
    EXPECT_EQ(w.failed(), c.failed);
  }

  ByteWriter own(2);
  own.u32le(1);
  ASSERT_TRUE(own.failed());
  own.clear();
  EXPECT_FALSE(own.failed()) << "clearing starts a fresh encoding";
  own.u16le(0x0102);
  EXPECT_EQ(own.take(), (std::vector<uint8_t>{2, 1}));
  EXPECT_TRUE(own.empty());
}

}  // namespace
