// How a tick's values and poses are packed: one State per peer and delivery,
// one record per object, split only where a datagram fills.
#include <gtest/gtest.h>

#include "engine/net/Outbox.h"

using namespace engine;

namespace {

// Keeps a copy of every packet, since the span passed to send is only a view of the caller's
// bytes. All calls succeed, so the test sees just what the Outbox decides to send.
class RecordingDriver : public TransportDriver {
 public:
  struct Sent {
    PeerId peer;
    Delivery delivery;
    std::vector<uint8_t> packet;
  };
  std::vector<Sent> sent;
  bool startServer(std::string&) override { return true; }
  bool startClient(std::string&) override { return true; }
  void poll(std::vector<TransportEvent>&) override {}
  bool send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet) override {
    sent.push_back({peer, delivery, {packet.begin(), packet.end()}});
    return true;
  }
  void flush() override {}
  void disconnect(PeerId) override {}
  void close() override {}
  uint16_t localPort() const override { return 0; }
};

// Only x differs between objects, so a pose that ends up in another object's record shows in the
// comparison.
wire::PoseParts movedPose(int32_t x) {
  wire::PoseParts pose;
  pose.position = {x, 3000, -260000};
  pose.rotation = 0x40123456u;
  return pose;
}

TEST(OutboxTest, ATicksObjectsGoInOneStatePerPeerWithValuesAndPoseInOneRecordAndSplitOnlyWhereADatagramFills) {
  struct Case {
    size_t objects;
    size_t packets;
  };
  // Seven objects fit one datagram, 64 need a second, and 300 fill 6, about 50 records each. The
  // counts depend on the encoded record size and on kUnreliableSoftLimit, so a change to either
  // can shift them.
  for (const Case c : {Case{7, 1}, Case{64, 2}, Case{300, 6}}) {
    Outbox outbox;
    const std::vector<PeerId> peers{1, 2};
    for (size_t i = 0; i < c.objects; ++i) {
      const uint64_t id = 10 + i;
      // Value and pose are added by separate calls for the same id, yet must come out as one
      // record.
      outbox.addValues(peers, Delivery::UnreliableSequenced, 40, id, {{0, 0, 1.5f}});
      outbox.addPose(peers, Delivery::UnreliableSequenced, 40, id, movedPose(int32_t(i)));
    }
    // A reliable message for peer 1 only: it must not end up in the unreliable packets, where the
    // one-message check would catch it.
    outbox.add(PeerId{1}, Delivery::ReliableOrdered, wire::Despawn{3});
    RecordingDriver driver;
    NetworkStats stats;
    outbox.sendAll(driver, stats);

    for (PeerId peer : peers) {
      size_t packets = 0;
      std::vector<wire::ObjectState> records;
      for (const auto& s : driver.sent) {
        // Packets of both peers and both deliveries share one list, so each pass picks out its
        // own.
        if (s.peer != peer || s.delivery != Delivery::UnreliableSequenced) continue;
        ++packets;
        EXPECT_LE(s.packet.size(), Outbox::kUnreliableSoftLimit);
        std::vector<wire::Message> messages;
        std::string error;
        ASSERT_TRUE(wire::decodePacket(s.packet, messages, error)) << error;
        ASSERT_EQ(messages.size(), 1u) << "one State a packet";
        const auto& state = std::get<wire::State>(messages[0]);
        EXPECT_EQ(state.stamp, 40u);
        records.insert(records.end(), state.objects.begin(), state.objects.end());
      }
      EXPECT_EQ(packets, c.packets) << c.objects << " objects";
      // Stops the test on a wrong count, before the loop below indexes records.
      ASSERT_EQ(records.size(), c.objects);
      for (size_t i = 0; i < c.objects; ++i) {
        // Ids must come back in the order they were added, across packet borders too: 10, 11, 12
        // and so on.
        EXPECT_EQ(records[i].objectId, 10 + i);
        EXPECT_EQ(records[i].values.size(), 1u);
        EXPECT_EQ(records[i].pose, movedPose(int32_t(i)));
      }
    }
  }
}

}  // namespace
