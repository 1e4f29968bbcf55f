// Random and mutated packets into the decoder: it must refuse or accept
// each one without misbehaving (the sanitizers watch), and what it accepts
// must re-encode to the same bytes.
#include <gtest/gtest.h>

#include <random>

#include "WireFuzzCase.h"
#include "engine/net/wire/Wire.h"

using namespace engine;

namespace {

// Mixes several value kinds with one pose that sets many parts and one that sets a single axis, so
// random edits land in many different fields.
std::vector<uint8_t> validPacket() {
  wire::Spawn spawn;
  spawn.objectId = 5;
  spawn.templateName = "Bike0";
  spawn.ownerId = 1;
  spawn.values = {{0, 0, 1.5f}, {0, 1, FixedString32("Ana")}, {1, 0, true}, {1, 1, Vec3(1, 2, 3)}};
  wire::PoseParts pose;
  pose.generation = 1;
  pose.position = {120000, -4, 3};
  pose.rotation = 0x8123ABCDu;
  wire::PoseParts moved;
  moved.position[2] = 9;
  const wire::State state{41, {{5, {{0, 0, -2.0f}}, pose}, {6, {}, moved}}};
  const std::vector<wire::Message> messages{wire::Welcome{3}, spawn, state, wire::ServerCallRequest{5, 0, 0, {1, 6, 8}},
                                            wire::Despawn{5}};
  return wire::encodePacket(messages);
}

TEST(WireFuzzTest, RandomBytesAreRefusedOrAcceptedConsistently) {
  std::mt19937 random(1234);
  // Both bounds are included, so empty inputs occur too.
  std::uniform_int_distribution<int> length(0, 96);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> input(static_cast<size_t>(length(random)));
    for (auto& b : input) b = static_cast<uint8_t>(byte(random));
    // A random first byte would match the version in only about 1 of 256 inputs.
    if (i % 2 == 0 && !input.empty()) input[0] = wire::kProtocolVersion;  // get past the header half the time
    ASSERT_TRUE(nettest::wirePropertyHolds(input)) << "input " << i;
  }
}

TEST(WireFuzzTest, MutatedValidPacketsAreRefusedOrAcceptedConsistently) {
  const std::vector<uint8_t> base = validPacket();
  ASSERT_TRUE(nettest::wirePropertyHolds(base));
  std::mt19937 random(99);
  std::uniform_int_distribution<int> byte(0, 255);
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> input = base;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // Drawn anew for each edit because deletes and inserts change the size; an insert lands
      // before an existing byte, not after the last.
      const size_t at = random() % input.size();
      switch (random() % 4) {
        case 0: input[at] = static_cast<uint8_t>(byte(random)); break;           // replace
        case 1: input[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;  // flip a bit
        case 2: input.erase(input.begin() + static_cast<long>(at)); break;       // delete
        default: input.insert(input.begin() + static_cast<long>(at), static_cast<uint8_t>(byte(random)));
      }
      // Keeps the size above zero for the modulo in the next edit and in the truncation below.
      if (input.empty()) input.push_back(wire::kProtocolVersion);
    }
    // Happens one time in eight; the new size is 0 to size - 1, so at least one byte goes and the
    // input may become empty.
    if (random() % 8 == 0) input.resize(random() % input.size());  // truncate
    std::vector<wire::Message> decoded;
    std::string error;
    // Decoded here as well because wirePropertyHolds returns true for a proper refusal too and
    // does not tell which it was.
    if (wire::decodePacket(input, decoded, error)) ++accepted;
    ASSERT_TRUE(nettest::wirePropertyHolds(input)) << "mutation " << i;
  }
  // Without this count the loop would pass even if every mutation were refused.
  EXPECT_GT(accepted, 0) << "some mutations (inside values) stay valid";
}

}  // namespace
