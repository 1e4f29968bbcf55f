// Mutated client packets into a host's message handlers: the host refuses or
// applies each without misbehaving (the sanitizers watch), and no packet
// changes the host's own object or a value only the server writes.
#include <gtest/gtest.h>

#include <random>

#include "ServerFuzzCase.h"
#include "engine/net/wire/Wire.h"

using namespace engine;

namespace {

// Object ids the host hands out first: the host's player, then the client's.
constexpr uint64_t kHostObject = 1;
constexpr uint64_t kClientObject = 2;

// Packets a client could send, aimed at its own object, the host's and one
// that does not exist: values (including server-only ones), poses and calls.
std::vector<std::vector<uint8_t>> basePackets() {
  std::vector<std::vector<uint8_t>> packets;
  for (const uint64_t object : {kHostObject, kClientObject, uint64_t{77}}) {
    wire::ObjectState state;
    state.objectId = object;
    state.values = {{0, 1, int32_t{99}}, {0, 6, int32_t{5}}, {0, 7, int32_t{8}}};
    wire::PoseParts pose;
    pose.behaviour = 1;
    pose.exact = wire::ExactPose{Vec3(4, 5, 6), Quat(1, 0, 0, 0)};
    state.pose = pose;
    const std::vector<wire::Message> messages{
        wire::State{9, {state}},
        wire::ServerCallRequest{object, 0, 0, {2, 0, 0}},
        wire::Hello{},
        wire::Despawn{object},
    };
    packets.push_back(wire::encodePacket(messages));
  }
  return packets;
}

TEST(ServerFuzzTest, WellFormedHostilePacketsChangeNothingTheClientDoesNotOwn) {
  std::vector<uint8_t> input;
  for (const auto& packet : basePackets()) {
    nettest::appendRecord(input, packet);
    nettest::appendRecord(input, packet, true);
    nettest::appendRecord(input, packet, false, true);
  }
  EXPECT_TRUE(nettest::serverPropertyHolds(input));
}

TEST(ServerFuzzTest, MutatedPacketsChangeNothingTheClientDoesNotOwn) {
  const auto bases = basePackets();
  std::mt19937 random(2024);
  for (int i = 0; i < 150; ++i) {
    std::vector<uint8_t> input;
    for (int p = 0; p < 4; ++p) {
      std::vector<uint8_t> packet = bases[random() % bases.size()];
      const int edits = 1 + static_cast<int>(random() % 3);
      for (int e = 0; e < edits && !packet.empty(); ++e) {
        const size_t at = random() % packet.size();
        switch (random() % 3) {
          case 0: packet[at] = static_cast<uint8_t>(random()); break;
          case 1: packet[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
          default: packet.erase(packet.begin() + static_cast<long>(at));
        }
      }
      nettest::appendRecord(input, packet, random() % 2 == 0);
    }
    ASSERT_TRUE(nettest::serverPropertyHolds(input)) << "input " << i;
  }
}

}  // namespace
