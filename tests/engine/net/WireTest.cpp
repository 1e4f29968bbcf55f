/*
 * Checks the packet codec from both sides: messages built in memory must survive encoding and
 * decoding, and malformed packets must be refused with the expected reason. everyMessage supplies
 * both the round trip and the size check. The malformed packets are mostly written field by field
 * through Bytes and its helpers, because they hold things encodePacket is not asked to produce.
 * Each malformed case then runs as its own parameterised test, named after its label.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/bytes/ByteWriter.h"
#include "engine/net/wire/Wire.h"

using namespace engine;
using namespace engine::wire;

namespace {

// One message of every type, with every value kind.
std::vector<Message> everyMessage() {
  Spawn spawn;
  // Above 127, so this id needs more than one varint byte.
  spawn.objectId = 300;
  // The last two bytes form one UTF-8 character: five characters, six bytes.
  spawn.templateName = "Moto\xC3\xA9";
  spawn.ownerId = 2;
  spawn.playerObject = true;
  spawn.position = Vec3(1.5f, -2, 1e6f);
  spawn.rotation = Quat(0.5f, 0.5f, 0.5f, 0.5f);
  // The last text is 509 bytes, the longest accepted; the malformed cases send 510 and expect a
  // refusal.
  spawn.values = {{0, 0, true},
                  {0, 1, int32_t{-70000}},
                  {0, 2, 0.25f},
                  {1, 0, Vec3(0, -0.0f, 3)},
                  {1, 1, FixedString32("Guest")},
                  {2, 0, FixedString512(std::string(509, 'm'))}};
  // Every part of a pose, then a few, then none (values alone), then values and a pose together.
  PoseParts whole;
  whole.behaviour = 3;
  whole.generation = 255;
  // Covers both ends of the int32 range, where a sign or width mistake in the axis encoding would
  // show.
  whole.position = {std::numeric_limits<int32_t>::min(), -1, std::numeric_limits<int32_t>::max()};
  whole.rotation = 0xFFFFFFFFu;
  whole.scale = Vec3(2, 2, 2);
  PoseParts some;
  some.position[1] = 4000;
  some.rotation = 0x40000000u;
  PoseParts exact;
  exact.generation = 2;
  // An exact pose carries floats in place of quantised axes; the malformed cases show that one
  // record may not hold both.
  exact.exact = ExactPose{Vec3(0.1234567f, -5, 1e7f), Quat(0.5f, -0.5f, 0.5f, 0.5f)};
  // Behaviour index 255 is the highest accepted, as 256 is refused below, and the object id 1 <<
  // 40 does not fit in 32 bits.
  State state{123456,
              {{7, {}, whole},
               {8, {}, some},
               {9, {{1, 255, false}}, {}},
               {uint64_t{1} << 40, {{0, 0, 1.5f}}, some},
               {10, {}, exact}}};
  return {Hello{},
          Welcome{uint64_t{1} << 40},
          SnapshotComplete{},
          spawn,
          Despawn{300},
          state,
          ServerCallRequest{9, 0, 1, {1, 2, 3}}};
}

TEST(WireTest, EveryMessageRoundTripsAndReencodesToTheSameBytes) {
  const std::vector<Message> messages = everyMessage();
  const std::vector<uint8_t> packet = encodePacket(messages);
  std::vector<Message> decoded;
  std::string error;
  ASSERT_TRUE(decodePacket(packet, decoded, error)) << error;
  EXPECT_EQ(decoded, messages);
  // Bytes can show what message equality may miss: -0.0f in the spawn values equals 0.0f as a
  // float, but its sign bit differs.
  EXPECT_EQ(encodePacket(decoded), packet);
}

TEST(WireTest, TheMeasuredSizeIsWhatEncodingAppends) {
  for (const Message& m : everyMessage()) {
    // A fresh writer for each message, so w.size() covers that message alone.
    ByteWriter w;
    encodeMessage(w, m);
    // index() counts from 0 while message types start at 1; type 0 is refused below.
    EXPECT_EQ(encodedSize(m), w.size()) << "message type " << m.index() + 1;
  }
}

// One refused packet; error is a fragment the decoder's message must contain, not the whole text.
struct Malformed {
  const char* name;
  std::vector<uint8_t> packet;
  const char* error;
};

// Builds a packet: version, then the given bytes.
struct Bytes {
  ByteWriter w;
  // Every chain therefore starts past the version check, and the refusal comes from what follows.
  Bytes() { w.u8(kProtocolVersion); }
  Bytes& u8(uint8_t v) {
    w.u8(v);
    return *this;
  }
  Bytes& varint(uint64_t v) {
    w.varint(v);
    return *this;
  }
  Bytes& f32(float v) {
    w.f32le(v);
    return *this;
  }
  Bytes& text(std::string_view v) {
    w.text(v);
    return *this;
  }
  Bytes& vec3(Vec3 v) {
    w.vec3(v);
    return *this;
  }
  Bytes& quat(Quat q) {
    w.quat(q);
    return *this;
  }
  // Ends a chain by taking the bytes out of the writer, so call it last and once.
  std::vector<uint8_t> done() { return w.take(); }
};

// Type bytes as they stand in the packet; the despawn cases below write theirs, 5, directly.
constexpr uint8_t kSpawn = 4;
constexpr uint8_t kState = 6;
constexpr uint8_t kServerCall = 7;

// A State message (stamp 1) of one record for object 1 with these parts; the parts follow.
Bytes record(uint32_t parts) {
  Bytes b;
  // parts is a bit mask. The cases use 0x01 for a position axis, 0x08 for rotation, 0x10 for
  // values, 0x40 for the pose's behaviour, 0x80 for scale and 0x100 for an exact pose; 0x200 is
  // refused as unknown. So 0x101 asks for an exact pose and a quantised axis together.
  b.u8(kState).varint(1).varint(1).varint(1).varint(parts);
  return b;
}
// A record of one value entry (behaviour 0, value 0) of the given kind; the payload follows.
Bytes variablesOfKind(uint8_t kind) {
  Bytes b = record(0x10);
  b.varint(1).varint(0).varint(0).u8(kind);
  return b;
}

// Writes object 1, the template name, owner 0 and the flags; the caller must add position,
// rotation and the value count, in that order.
Bytes spawnHead(std::string_view name, uint8_t flags) {
  Bytes b;
  b.u8(kSpawn).varint(1).text(name).varint(0).u8(flags);
  return b;
}

std::vector<Malformed> malformedCases() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<uint8_t> valid = encodePacket(std::vector<Message>{Despawn{1}});
  // The despawn in front is well formed, so this case shows that a later bad message also discards
  // the earlier good one.
  std::vector<uint8_t> validThenBad = valid;
  validThenBad.push_back(0x7F);
  // Some cases guard the rule that accepted packets re-encode to their own bytes: the padded
  // varint 0x81 0x00 means 1, which the single byte 0x01 already says, so accepting it would give
  // two spellings of one message. Others sit just past a limit, such as 30 bytes of text where 29
  // fit, behaviour index 256, or one byte over kMaxPacketBytes. The count of 1000 records comes
  // with no record bytes at all.
  return {
      {"empty", {}, "empty packet"},
      {"other version", {1, 5, 1}, "protocol version 1"},
      {"header only", {kProtocolVersion}, "without messages"},
      {"unknown type", {kProtocolVersion, 0x7F}, "type 127"},
      {"valid then unknown", validThenBad, "type 127"},
      {"truncated varint", {kProtocolVersion, 5, 0x80}, "malformed despawn"},
      {"padded varint", {kProtocolVersion, 5, 0x81, 0x00}, "malformed despawn"},
      {"nan position", spawnHead("P", 0).vec3(Vec3(0, nan, 0)).quat(Quat(1, 0, 0, 0)).varint(0).done(), "malformed spawn"},
      {"zero rotation", spawnHead("P", 0).vec3(Vec3(0)).quat(Quat(0, 0, 0, 0)).varint(0).done(), "malformed spawn"},
      {"unknown spawn flag", spawnHead("P", 4).vec3(Vec3(0)).quat(Quat(1, 0, 0, 0)).varint(0).done(), "malformed spawn"},
      {"empty template", spawnHead("", 0).vec3(Vec3(0)).quat(Quat(1, 0, 0, 0)).varint(0).done(), "malformed spawn"},
      {"invalid utf-8 template", spawnHead("a\xC3(", 0).vec3(Vec3(0)).quat(Quat(1, 0, 0, 0)).varint(0).done(),
       "malformed spawn"},
      {"template too long", spawnHead(std::string(129, 'a'), 0).vec3(Vec3(0)).quat(Quat(1, 0, 0, 0)).varint(0).done(),
       "malformed spawn"},
      {"infinite float value", variablesOfKind(3).f32(inf).done(), "malformed state"},
      {"bool of 2", variablesOfKind(1).u8(2).done(), "malformed state"},
      {"unknown value kind", variablesOfKind(9).u8(0).done(), "malformed state"},
      {"value kind 0", variablesOfKind(0).u8(0).done(), "malformed state"},
      {"message type 0", {kProtocolVersion, 0}, "type 0"},
      {"text over 29 bytes", variablesOfKind(5).text(std::string(30, 'a')).done(), "malformed state"},
      {"text over 509 bytes", variablesOfKind(6).text(std::string(510, 'a')).done(), "malformed state"},
      {"invalid utf-8 text", variablesOfKind(6).text("\xF5\x80").done(), "malformed state"},
      {"no records", Bytes().u8(kState).varint(1).varint(0).done(), "malformed state"},
      {"record of no parts", record(0).done(), "malformed state"},
      {"values part without values", record(0x10).varint(0).done(), "malformed state"},
      {"unknown part", record(0x200).done(), "malformed state"},
      {"exact and quantised axis", record(0x101).vec3(Vec3(0)).quat(Quat(1, 0, 0, 0)).varint(0).done(), "malformed state"},
      {"exact zero rotation", record(0x100).vec3(Vec3(0)).quat(Quat(0, 0, 0, 0)).done(), "malformed state"},
      {"count beyond the bytes", Bytes().u8(kState).varint(1).varint(1000).done(), "malformed state"},
      {"value behaviour index 256", record(0x10).varint(1).varint(256).varint(0).u8(1).u8(0).done(), "malformed state"},
      {"pose behaviour index 256", record(0x40).varint(256).done(), "malformed state"},
      {"truncated rotation", record(0x08).u8(1).u8(2).done(), "malformed state"},
      {"nan scale", record(0x80).vec3(Vec3(1, nan, 1)).done(), "malformed state"},
      {"oversized axis", record(0x01).varint(uint64_t{1} << 33).done(), "malformed state"},
      {"call arguments too long", Bytes().u8(kServerCall).varint(1).varint(0).varint(0).varint(4097).done(),
       "malformed server call"},
      {"oversized packet", std::vector<uint8_t>(kMaxPacketBytes + 1, kProtocolVersion), "over the limit"},
  };
}

class MalformedPacketTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedPacketTest, IsDroppedWholeWithTheReason) {
  // Starts with a message in the list, so the emptiness check proves that a failed decode clears
  // what the caller passed in.
  std::vector<Message> decoded{Hello{}};
  std::string error;
  EXPECT_FALSE(decodePacket(GetParam().packet, decoded, error));
  EXPECT_TRUE(decoded.empty());
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedPacketTest, ::testing::ValuesIn(malformedCases()), [](const auto& info) {
  std::string name = info.param.name;
  // Test names may hold only letters, digits and underscores, so "bool of 2" becomes "bool_of_2".
  // Labels must still differ after this replacement.
  for (char& c : name) {
    // isalnum is undefined for negative values, which a plain char can have.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

}  // namespace
