/*
 * Drives the channel layer by hand: a test queues packets with send(), takes datagrams from
 * collect() at a time it chooses, and feeds them to another layer's receive(), which appends
 * finished packets to a vector. No socket or real clock takes part, so loss, duplication,
 * reordering and delay are plain edits to the lists between collect() and receive(). Link makes
 * these edits with a seeded generator, while other tests drop or shuffle datagrams directly. Times
 * are seconds passed in by the caller, and keep-alives and resends depend on them.
 */
#include "engine/relay/ChannelLayer.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <random>

using namespace engine;
using namespace engine::relay;

namespace {

ChannelSettings smallSettings() {
  ChannelSettings s;
  // A low limit makes packets of a few hundred bytes split into fragments, so short tests reach
  // that code too.
  s.maxDatagramFrames = 200;
  s.maxPacketBytes = 64 * 1024;
  return s;
}

std::vector<uint8_t> packetOf(size_t size, uint8_t seed) {
  std::vector<uint8_t> packet(size);
  // Values wrap at 256, and the pattern repeats only after 256 bytes. A different seed changes
  // each position, so mixed-up packets or misplaced fragments fail the comparison.
  for (size_t i = 0; i < size; ++i) packet[i] = static_cast<uint8_t>(seed + i * 7);
  return packet;
}

// What the network does to datagrams, decided by a seeded generator.
struct Network {
  const char* name;
  double loss;
  double duplicate;
  double reorder;  // chance that a datagram is held back behind the next
};

// Two channel layers joined by a simulated network, on a manual clock.
struct Link {
  explicit Link(Network network, ChannelSettings settings = smallSettings())
      : network(network), a(settings), b(settings), random(1234) {}

  Network network;
  ChannelLayer a;
  ChannelLayer b;
  // The fixed seed makes a failing run repeatable: the same datagrams are lost and shuffled again.
  std::mt19937 random;
  double now = 0;
  std::vector<ChannelPacket> atA;
  std::vector<ChannelPacket> atB;
  // Set when a receive() reports a broken link and not cleared afterwards, so one check after many
  // rounds covers them all.
  bool broken = false;

  // Draws start at 0 and the comparison is strict, so a probability of 0 never comes true and a
  // clean network changes nothing.
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

  // Sends what `from` has ready at this moment through the network and into `to`. Reordering stays
  // within this one batch; nothing is held over to a later round.
  void carry(ChannelLayer& from, ChannelLayer& to, std::vector<ChannelPacket>& out) {
    std::vector<std::vector<uint8_t>> datagrams;
    from.collect(now, datagrams);
    std::deque<std::vector<uint8_t>> arriving;
    for (auto& d : datagrams) {
      if (chance(network.loss)) continue;
      if (chance(network.duplicate)) arriving.push_back(d);
      // Swaps the datagram with the last one waiting: after d1, a held-back d1 and a new d2 arrive
      // as d2, d1. The list must not be empty, because end() - 1 would then be invalid.
      if (!arriving.empty() && chance(network.reorder)) {
        arriving.insert(arriving.end() - 1, std::move(d));
      } else {
        arriving.push_back(std::move(d));
      }
    }
    // The call is made whatever `broken` already holds, so datagrams after a refused one are still
    // delivered.
    for (const auto& d : arriving) broken |= !to.receive(d, now, out);
  }
  // B is collected after A's datagrams have arrived, so its acknowledgements can travel back in
  // the same round. The clock moves only after both directions.
  void round(double dt = 0.01) {
    carry(a, b, atB);
    carry(b, a, atA);
    now += dt;
  }
};

TEST(ChannelLayerTest, ReliablePacketsArriveOnceAndInOrderWhateverTheNetworkDoes) {
  const std::vector<Network> networks = {
      {"clean", 0, 0, 0},
      {"lossy", 0.3, 0, 0},
      {"duplicating and reordering", 0.05, 0.3, 0.4},
  };
  for (const Network& network : networks) {
    Link link(network);
    std::vector<std::vector<uint8_t>> sent;
    for (int i = 0; i < 60; ++i) {
      // Some fit a datagram, some need many fragments, one is empty.
      const size_t size = i == 0 ? 0 : (i % 10 == 0 ? 20'000 : static_cast<size_t>(i * 13));
      // Every tenth packet after the first has 20,000 bytes, which needs at least 100 datagrams of
      // 200; the others grow in steps of 13 up to 767.
      sent.push_back(packetOf(size, static_cast<uint8_t>(i)));
      ASSERT_TRUE(link.a.send(Delivery::ReliableOrdered, sent.back()));
    }
    // Acknowledgements may still be on their way after the last delivery, hence the second
    // condition. The cap of 20,000 rounds, 200 simulated seconds, turns a stalled transfer into a
    // failed check instead of an endless loop.
    for (int r = 0; r < 20'000 && (link.atB.size() < sent.size() || link.a.unacknowledged() > 0); ++r) link.round();

    ASSERT_FALSE(link.broken) << network.name;
    // A larger number would mean that a duplicate was handed on as a new packet.
    ASSERT_EQ(link.atB.size(), sent.size()) << network.name;
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(link.atB[i].delivery, Delivery::ReliableOrdered);
      EXPECT_EQ(link.atB[i].data, sent[i]) << network.name << " packet " << i;
    }
    EXPECT_EQ(link.a.unacknowledged(), 0u) << network.name;
  }
}

TEST(ChannelLayerTest, AnUnreliablePacketOlderThanOneDeliveredIsDiscarded) {
  Link link({"clean", 0, 0, 0});
  std::vector<std::vector<uint8_t>> datagrams;
  for (uint8_t i = 0; i < 3; ++i) link.a.send(Delivery::UnreliableSequenced, packetOf(10, i));
  link.a.collect(0, datagrams);
  ASSERT_EQ(datagrams.size(), 1u) << "small packets share a datagram";

  // One at a time, the third before the second.
  Link apart({"clean", 0, 0, 0}, [] {
    ChannelSettings s = smallSettings();
    // With this limit two packets of 10 bytes plus their headers do not fit together, so each
    // travels in its own datagram and can be reordered.
    s.maxDatagramFrames = 40;
    return s;
  }());
  for (uint8_t i = 0; i < 3; ++i) apart.a.send(Delivery::UnreliableSequenced, packetOf(10, i));
  datagrams.clear();
  apart.a.collect(0, datagrams);
  ASSERT_EQ(datagrams.size(), 3u);
  // Packet 2 overtakes packet 1, which is then dropped. receive() still returns true, because
  // arriving late does not break the protocol.
  for (size_t order : {0, 2, 1}) ASSERT_TRUE(apart.b.receive(datagrams[order], 0, apart.atB));
  ASSERT_EQ(apart.atB.size(), 2u);
  EXPECT_EQ(apart.atB[0].data, packetOf(10, 0));
  EXPECT_EQ(apart.atB[1].data, packetOf(10, 2));
  EXPECT_EQ(apart.atB[1].delivery, Delivery::UnreliableSequenced);
}

TEST(ChannelLayerTest, AFragmentedUnreliablePacketArrivesWholeOrNotAtAll) {
  Link link({"clean", 0, 0, 0});
  const auto big = packetOf(1000, 1);
  const auto next = packetOf(900, 2);
  std::vector<std::vector<uint8_t>> datagrams;
  link.a.send(Delivery::UnreliableSequenced, big);
  link.a.collect(0, datagrams);
  ASSERT_GT(datagrams.size(), 2u);
  // Unreliable fragments are not resent, so this gap stays and the packet cannot be completed.
  datagrams.erase(datagrams.begin() + 1);  // one fragment lost
  for (const auto& d : datagrams) ASSERT_TRUE(link.b.receive(d, 0, link.atB));
  EXPECT_TRUE(link.atB.empty());

  datagrams.clear();
  link.a.send(Delivery::UnreliableSequenced, next);
  link.a.collect(0, datagrams);
  // With the last fragment first, the packet can be rebuilt only from the fragments' own
  // numbering. It must also take over from the unfinished older packet.
  std::reverse(datagrams.begin(), datagrams.end());
  for (const auto& d : datagrams) ASSERT_TRUE(link.b.receive(d, 0, link.atB));
  ASSERT_EQ(link.atB.size(), 1u);
  EXPECT_EQ(link.atB[0].data, next);
}

TEST(ChannelLayerTest, PacketsOverTheLimitAreRefused) {
  ChannelLayer layer(smallSettings());
  const std::vector<uint8_t> tooBig(smallSettings().maxPacketBytes + 1);
  EXPECT_FALSE(layer.send(Delivery::ReliableOrdered, tooBig));
  EXPECT_FALSE(layer.send(Delivery::UnreliableSequenced, tooBig));
  // Exactly 65,536 bytes are still accepted; the limit itself is allowed.
  EXPECT_TRUE(layer.send(Delivery::ReliableOrdered, std::vector<uint8_t>(smallSettings().maxPacketBytes)));

  // A peer that sends more than this side accepts breaks the protocol.
  ChannelSettings generous = smallSettings();
  generous.maxPacketBytes *= 2;
  // No acknowledgements come back in this test, so the window has to hold the whole packet: 65,537
  // bytes at no more than 200 per datagram are at least 328 fragments.
  generous.sendWindow = 1024;  // every fragment in one go
  generous.initialWindow = 1024;
  Link link({"clean", 0, 0, 0}, generous);
  ChannelLayer strict(smallSettings());
  link.a.send(Delivery::ReliableOrdered, tooBig);
  std::vector<std::vector<uint8_t>> datagrams;
  link.a.collect(0, datagrams);
  std::vector<ChannelPacket> out;
  bool ok = true;
  // The && stops feeding the layer after its first refusal, as a broken link is not meant to go
  // on.
  for (const auto& d : datagrams) ok = ok && strict.receive(d, 0, out);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(out.empty());
}

TEST(ChannelLayerTest, MalformedFramesBreakTheLink) {
  using Bytes = std::vector<uint8_t>;
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"unknown frame", {0x09}},
      {"reliable header cut short", {0x01, 0, 0, 0, 0, 3}},
      {"reliable longer than the datagram", {0x01, 0, 0, 0, 0, 3, 0, 5, 1, 2}},
      {"reliable flags out of range", {0x01, 0, 0, 0, 0, 7, 0, 0}},
      {"a middle fragment with no first", {0x01, 0, 0, 0, 0, 2, 0, 1, 9}},
      {"unreliable with no fragments", {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"unreliable fragment past its count", {0x02, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0}},
      {"an ack of what was never sent", {0x03, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"ack cut short", {0x03, 0, 0, 0, 0}},
  };
  for (const auto& [name, frames] : cases) {
    // A new layer for each case, so that a refusal comes from these bytes and not from state left
    // by an earlier case.
    ChannelLayer layer(smallSettings());
    std::vector<ChannelPacket> out;
    EXPECT_FALSE(layer.receive(frames, 0, out)) << name;
  }
  ChannelLayer layer(smallSettings());
  std::vector<ChannelPacket> out;
  // The accepted counterpart to the list above: two frames in one datagram, of which the
  // keep-alive yields no packet.
  EXPECT_TRUE(layer.receive(Bytes{0x04, 0x01, 0, 0, 0, 0, 3, 0, 1, 42}, 0, out)) << "keep-alive and a whole packet";
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].data, Bytes{42});
}

TEST(ChannelLayerTest, AnIdleLinkSendsKeepAlivesAndCarriesADisconnect) {
  ChannelLayer a(smallSettings());
  ChannelLayer b(smallSettings());
  std::vector<std::vector<uint8_t>> datagrams;
  // collect() appends, and the list is not cleared between these calls, so the sizes checked below
  // are running totals.
  a.collect(0, datagrams);
  a.collect(0.5, datagrams);
  EXPECT_EQ(datagrams.size(), 1u) << "one keep-alive per interval";
  a.collect(1.0, datagrams);
  EXPECT_EQ(datagrams.size(), 2u);

  a.sendDisconnect();
  datagrams.clear();
  // Only 0.1 s after the last keep-alive, so this datagram is due to the disconnect and not to the
  // interval.
  a.collect(1.1, datagrams);
  std::vector<ChannelPacket> out;
  ASSERT_EQ(datagrams.size(), 1u);
  ASSERT_TRUE(b.receive(datagrams[0], 1.1, out));
  EXPECT_TRUE(b.peerDisconnected());
}

// With every datagram lost, a reliable fragment goes out again at the
// retransmission time-out, then after twice, four times that, and so on up
// to the cap.
TEST(ChannelLayerTest, RetransmissionsOfALostFragmentBackOffUpToTheCap) {
  ChannelSettings settings = smallSettings();
  ChannelLayer a(settings);
  const std::vector<uint8_t> packet = packetOf(10, 1);
  ASSERT_TRUE(a.send(Delivery::ReliableOrdered, packet));
  std::vector<double> sends;
  const double step = 0.001;
  for (int i = 0; i <= 4000; ++i) {
    std::vector<std::vector<uint8_t>> datagrams;
    // Nothing is fed back to the layer, so the fragment stays unacknowledged. Multiplying i by the
    // step avoids the rounding drift of a running sum over 4000 turns.
    a.collect(i * step, datagrams);
    for (const auto& d : datagrams)
      if (!d.empty() && d[0] == 0x01) sends.push_back(i * step);
  }
  const double t = settings.initialRetransmit, cap = settings.maxRetransmit;
  // The doubling reaches the cap at the fourth gap. The list holds only while the cap lies between
  // 4 and 8 times the first time-out, so a change to either setting needs new values here.
  const std::vector<double> gaps{t, 2 * t, 4 * t, cap, cap};
  ASSERT_GE(sends.size(), gaps.size() + 1);
  EXPECT_DOUBLE_EQ(sends[0], 0);
  // A resend is noticed only at the next 1 ms tick, so each gap may be off by a tick at either
  // end.
  for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(sends[i + 1] - sends[i], gaps[i], 2 * step) << "resend " << i + 1;
}

}  // namespace

// A bottleneck: the path carries a few datagrams each millisecond and
// queues a few more; the rest are dropped. Two thousand packets queued at
// once must get through with the window finding the path's size, not with
// every fragment sent again and again.
TEST(ChannelLayerTest, ABottleneckIsMetWithAWindowNotAStormOfResends) {
  struct Path {
    const char* name;
    size_t perMs;
    size_t queue;
    double delay;  // seconds each way
  };
  // The first path needs about 4 * 2 = 8 datagrams in flight to stay busy, the second about 32 *
  // 40 = 1280, so one fixed window would hardly suit both.
  const Path paths[] = {
      {"narrow and short", 4, 16, 0.001},
      {"wide and long", 32, 64, 0.020},
  };
  constexpr int kPackets = 2000;
  for (const Path& path : paths) {
    ChannelLayer sender(smallSettings());
    ChannelLayer receiver(smallSettings());
    // Two packets of 150 bytes do not fit in 200, so the transfer needs at least one datagram for
    // each packet.
    for (int i = 0; i < kPackets; ++i) ASSERT_TRUE(sender.send(Delivery::ReliableOrdered, packetOf(150, uint8_t(i))));
    std::deque<std::pair<double, std::vector<uint8_t>>> queued;  // waiting at the bottleneck
    std::deque<std::pair<double, std::vector<uint8_t>>> toReceiver, toSender;
    std::vector<ChannelPacket> delivered, ignored;
    double now = 0;
    // Each turn is one millisecond. The limit of 120 simulated seconds makes a stalled transfer
    // fail below instead of running on.
    for (; delivered.size() < kPackets && now < 120; now += 0.001) {
      std::vector<std::vector<uint8_t>> out;
      sender.collect(now, out);
      for (auto& d : out) {
        // When the queue is full the datagram simply disappears, and the sender can learn of it
        // only through the acknowledgements.
        if (queued.size() < path.queue) queued.emplace_back(now, std::move(d));
      }
      for (size_t i = 0; i < path.perMs && !queued.empty(); ++i) {
        toReceiver.emplace_back(now + path.delay, std::move(queued.front().second));
        queued.pop_front();
      }
      // The delay is constant and the clock only rises, so the list is sorted by arrival time and
      // looking at its front is enough.
      while (!toReceiver.empty() && toReceiver.front().first <= now) {
        ASSERT_TRUE(receiver.receive(toReceiver.front().second, now, delivered)) << path.name;
        toReceiver.pop_front();
      }
      out.clear();
      receiver.collect(now, out);
      // The way back has the delay but no bottleneck, so acknowledgements are not dropped.
      for (auto& d : out) toSender.emplace_back(now + path.delay, std::move(d));
      while (!toSender.empty() && toSender.front().first <= now) {
        ASSERT_TRUE(sender.receive(toSender.front().second, now, ignored)) << path.name;
        toSender.pop_front();
      }
    }
    ASSERT_EQ(delivered.size(), size_t{kPackets}) << path.name << " after " << now << " s";
    for (int i = 0; i < kPackets; ++i) ASSERT_EQ(delivered[i].data, packetOf(150, uint8_t(i))) << path.name;
    // Allows fewer than 400 resends for 2000 packets. The time limit below comes to 2.5 s for the
    // narrow path and about 1.19 s for the wide one.
    EXPECT_LT(sender.resent(), uint64_t{kPackets / 5}) << path.name;
    // The path carries perMs per millisecond: the transfer should take not
    // much longer than the packets need at that rate.
    EXPECT_LT(now, 3.0 * kPackets / (1000.0 * path.perMs) + 1.0) << path.name;
  }
}
