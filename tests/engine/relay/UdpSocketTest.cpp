#include "engine/relay/UdpSocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine::relay;

namespace {

struct SocketPair {
  SocketPair() {
    std::string error;
    const auto local = SocketAddress::resolve("127.0.0.1", 0, error);
    sender.emplace(std::move(*UdpSocket::open(*local, error, 4 << 20)));
    receiver.emplace(std::move(*UdpSocket::open(*local, error, 4 << 20)));
    to = *SocketAddress::resolve("127.0.0.1", receiver->localPort(), error);
  }
  // Everything waiting, in arrival order, through batch receives of `batch`.
  std::vector<std::vector<uint8_t>> drain(size_t batch, size_t bufferBytes = 2048) {
    UdpSocket::ReceiveBatch slots(batch, bufferBytes);
    std::vector<std::vector<uint8_t>> out;
    while (receiver->waitReadable(50)) {
      const size_t got = receiver->receiveMany(slots);
      for (size_t k = 0; k < got; ++k) {
        EXPECT_EQ(slots.from(k).port(), sender->localPort());
        const auto kept = slots.datagram(k);
        out.emplace_back(kept.begin(), kept.end());
        if (slots.size(k) > bufferBytes) out.back().push_back(0xEE);  // marks a cut one
      }
    }
    return out;
  }
  std::optional<UdpSocket> sender;
  std::optional<UdpSocket> receiver;
  SocketAddress to;
};

// Datagram i of a case: `size` bytes telling their index and position.
std::vector<uint8_t> Datagram(size_t i, size_t size) {
  std::vector<uint8_t> d(size);
  for (size_t b = 0; b < size; ++b) d[b] = static_cast<uint8_t>(i * 31 + b * 7);
  return d;
}

}  // namespace

// However the sizes fall (runs of one size sent as one segmented send, a
// shorter last one, changes of size, more than one call's worth), every
// datagram arrives whole, apart from the others, in order.
TEST(UdpSocketTest, BatchedSendsArriveAsTheDatagramsTheyWere) {
  struct Case {
    const char* name;
    std::vector<size_t> sizes;
  };
  std::vector<Case> cases = {
      {"one", {100}},
      {"a run of one size", std::vector<size_t>(20, 1250)},
      {"a run with a shorter last", {1250, 1250, 1250, 700}},
      {"sizes changing", {64, 1250, 1250, 13, 13, 13, 900, 1250, 1250, 1}},
      {"a longer one after a run", {500, 500, 500, 900, 900}},
      {"more segments than one send takes", std::vector<size_t>(150, 40)},
      {"more bytes than one send takes", std::vector<size_t>(100, 1250)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocketPair pair;
    std::vector<std::vector<uint8_t>> datagrams;
    for (size_t i = 0; i < c.sizes.size(); ++i) datagrams.push_back(Datagram(i, c.sizes[i]));
    const std::vector<std::span<const uint8_t>> spans(datagrams.begin(), datagrams.end());
    EXPECT_EQ(pair.sender->sendAll(pair.to, spans), datagrams.size());
    const auto received = pair.drain(16);
    ASSERT_EQ(received.size(), datagrams.size());
    for (size_t i = 0; i < datagrams.size(); ++i) EXPECT_EQ(received[i], datagrams[i]) << "datagram " << i;
  }
}

// A batch receive tells a datagram larger than its buffer by its size.
TEST(UdpSocketTest, BatchReceivesTellACutDatagram) {
  SocketPair pair;
  const auto small = Datagram(0, 10);
  const auto large = Datagram(1, 300);
  ASSERT_TRUE(pair.sender->sendTo(pair.to, small));
  ASSERT_TRUE(pair.sender->sendTo(pair.to, large));
  const auto received = pair.drain(4, 100);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], small);
  ASSERT_EQ(received[1].size(), 101u);
  EXPECT_EQ(received[1].back(), 0xEE);
}
