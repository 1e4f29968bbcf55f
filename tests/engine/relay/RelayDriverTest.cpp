// The relay driver on its own (no network manager): the socket-layer
// promises of TransportDriver, kept through the relay.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/relay/RelayServerData.h"
#include "tests/engine/relay/RelayTestRig.h"

using namespace engine;
using namespace relaytest;

namespace {

using Type = TransportEvent::Type;

// Each test gets a fresh rig, one allocation for four players and its join code, then drives bare
// drivers against the relay. The members initialise in declaration order and each needs the one
// before it: the peer comes from the rig, the allocation from that peer, the code from the
// allocation's id. Reordering them would read an unbuilt member.
struct RelayDriverTest : ::testing::Test {
  RelayTestRig rig;
  Peer& services = rig.addPeer();
  Allocation allocation = rig.await(services.relay().CreateAllocation(4));
  std::string code = rig.await(services.relay().GetJoinCode(allocation.allocationId));

  // Starts a driver on the fixture's own allocation, so a test can host only once. A failed start
  // is recorded by EXPECT but the driver is still returned; the test then stops at its connect.
  std::unique_ptr<RelayTransportDriver> hostDriver(uint32_t timeoutMs = 10000) {
    RelayDriverSettings s = RelayDriverSettingsFor(allocation, "dtls");
    s.timeoutMs = timeoutMs;
    auto driver = std::make_unique<RelayTransportDriver>(s);
    std::string error;
    EXPECT_TRUE(driver->startServer(error)) << error;
    return driver;
  }
  std::unique_ptr<RelayTransportDriver> clientDriver(uint32_t timeoutMs = 10000) {
    // Each client is a player of its own (a player holds one slot).
    RelayDriverSettings s = RelayDriverSettingsFor(rig.await(rig.addPeer().relay().JoinAllocation(code)), "dtls");
    s.timeoutMs = timeoutMs;
    auto driver = std::make_unique<RelayTransportDriver>(s);
    std::string error;
    EXPECT_TRUE(driver->startClient(error)) << error;
    return driver;
  }

  // Polls the given drivers until `done`; false after 5 s.
  bool pollUntil(std::initializer_list<std::pair<RelayTransportDriver*, std::vector<TransportEvent>*>> drivers,
                 const std::function<bool()>& done) {
    // Real time, not a test clock: these drivers run on the default clock, and their timeouts
    // really have to pass.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the deadline and before polling, so one that already holds
    // returns true without touching a driver.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Only the drivers listed are polled. Tests leave one out on purpose to make that side fall
      // silent. Events pile up in the caller's vector over the rounds, which is what the counts
      // rely on.
      for (auto [driver, events] : drivers) driver->poll(*events);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  static size_t count(const std::vector<TransportEvent>& events, Type type) {
    return static_cast<size_t>(
        std::count_if(events.begin(), events.end(), [&](const TransportEvent& e) { return e.type == type; }));
  }
  // Waits for exactly one Connected on each side, so it suits one client per host and vectors that
  // start empty. A second client reported into the same host vector would make the count 2 and the
  // wait would run out.
  bool connect(RelayTransportDriver& host, RelayTransportDriver& client, std::vector<TransportEvent>& atHost,
               std::vector<TransportEvent>& atClient) {
    return pollUntil({{&host, &atHost}, {&client, &atClient}},
                     [&] { return count(atHost, Type::Connected) == 1 && count(atClient, Type::Connected) == 1; });
  }
  // Takes the first Connected event. The 0 is a fallback for a list without one; callers come here
  // after connect() has succeeded.
  static PeerId connectedPeer(const std::vector<TransportEvent>& events) {
    for (const auto& e : events) {
      if (e.type == Type::Connected) return e.peer;
    }
    return 0;
  }
};

TEST_F(RelayDriverTest, PacketsOfBothDeliveriesCrossBothWays) {
  auto host = hostDriver();
  auto client = clientDriver();
  std::vector<TransportEvent> atHost, atClient;
  ASSERT_TRUE(connect(*host, *client, atHost, atClient));
  // Peer ids are local to a driver: the host's id for the client comes from the host's events, and
  // the client's id for the host from its own.
  const PeerId toClient = connectedPeer(atHost);
  const PeerId toHost = connectedPeer(atClient);
  EXPECT_FALSE(host->send(toClient + 100, Delivery::ReliableOrdered, std::vector<uint8_t>{1})) << "unknown peer";

  // 40,000 bytes is far more than a 1500-byte Ethernet frame carries, yet it must surface as a
  // single Data event with its content whole.
  const std::vector<uint8_t> large(40'000, 0x33);
  ASSERT_TRUE(client->send(toHost, Delivery::ReliableOrdered, large));
  ASSERT_TRUE(host->send(toClient, Delivery::UnreliableSequenced, std::vector<uint8_t>{4, 5, 6}));
  client->flush();
  host->flush();
  ASSERT_TRUE(pollUntil({{host.get(), &atHost}, {client.get(), &atClient}},
                        [&] { return count(atHost, Type::Data) == 1 && count(atClient, Type::Data) == 1; }));
  // Dereferences the search result unchecked, which holds only because the wait above has seen one
  // Data event on each side.
  const auto data = [](const std::vector<TransportEvent>& events) {
    return *std::find_if(events.begin(), events.end(), [](const TransportEvent& e) { return e.type == Type::Data; });
  };
  EXPECT_EQ(data(atHost).data, large);
  EXPECT_EQ(data(atHost).delivery, Delivery::ReliableOrdered);
  EXPECT_EQ(data(atHost).peer, toClient);
  EXPECT_EQ(data(atClient).data, (std::vector<uint8_t>{4, 5, 6}));
  EXPECT_EQ(data(atClient).delivery, Delivery::UnreliableSequenced);
}

TEST_F(RelayDriverTest, AClientThatClosesIsDisconnectedOnTheHostAtOnce) {
  auto host = hostDriver();
  auto client = clientDriver();
  std::vector<TransportEvent> atHost, atClient;
  ASSERT_TRUE(connect(*host, *client, atHost, atClient));
  client->close();
  const auto closedAt = std::chrono::steady_clock::now();
  // The client is not polled again, so the host has to learn of the close from what close() itself
  // set off.
  ASSERT_TRUE(pollUntil({{host.get(), &atHost}}, [&] { return count(atHost, Type::Disconnected) == 1; }));
  // The host's timeout is 10 s here, so a disconnect within 2 s cannot come from silence running
  // out.
  EXPECT_LT(std::chrono::steady_clock::now() - closedAt, std::chrono::seconds(2)) << "long before the timeout";
}

TEST_F(RelayDriverTest, AHostThatDisconnectsAClientTellsItAndHearsNoMoreFromIt) {
  auto host = hostDriver();
  auto client = clientDriver();
  std::vector<TransportEvent> atHost, atClient;
  ASSERT_TRUE(connect(*host, *client, atHost, atClient));
  host->disconnect(connectedPeer(atHost));
  ASSERT_TRUE(pollUntil({{host.get(), &atHost}, {client.get(), &atClient}},
                        [&] { return count(atClient, Type::Disconnected) == 1; }));
  // Extra polls give anything still on its way from the client a chance to surface. The side that
  // called disconnect() gets no Disconnected event for it.
  for (int i = 0; i < 20; ++i) host->poll(atHost);
  EXPECT_EQ(count(atHost, Type::Disconnected), 0u);
  EXPECT_EQ(client->localPort(), 0u) << "the client's socket is closed";
}

TEST_F(RelayDriverTest, APeerSilentForTheTimeoutIsLost) {
  // 300 ms lets the silence run out well inside the 5 s that pollUntil allows.
  auto host = hostDriver(300);
  auto client = clientDriver(300);
  std::vector<TransportEvent> atHost, atClient;
  ASSERT_TRUE(connect(*host, *client, atHost, atClient));
  // The client stops polling: no keep-alives reach the host.
  ASSERT_TRUE(pollUntil({{host.get(), &atHost}}, [&] { return count(atHost, Type::Disconnected) == 1; }));
  // The host no longer speaks to it either.
  ASSERT_TRUE(pollUntil({{client.get(), &atClient}}, [&] { return count(atClient, Type::Disconnected) == 1; }));
}

// Time that moves only when the test says.
struct ManualRelayClock : relay::RelayClock {
  double t = 1000;
  double now() const override { return t; }
  // Wall time follows the same t, so the two clocks cannot drift apart: moving t by 0.1 s adds
  // 100,000 microseconds.
  uint64_t wallMicros() const override { return 1'800'000'000'000'000 + static_cast<uint64_t>(t * 1e6); }
};

// A relay that never answers: the start must not wait for it, and the wait
// for the bind's acknowledgement runs in poll on the driver's own clock.
TEST(RelayDriverWaitTest, TheBindIsAwaitedInPollOnTheDriversClock) {
  struct Case {
    const char* name;
    bool host;
    uint32_t timeoutMs;
    double givesUpAfter;  // seconds
  };
  // For a host the wait is the smaller of 5 s and its timeout: 10000 ms gives 5 s, 2000 ms gives 2
  // s. The client row has no such cap to show, as 3000 ms is below 5 s.
  const Case cases[] = {
      {"a host waits at most 5 s", true, 10000, 5.0},
      {"a host with a short timeout waits that long", true, 2000, 2.0},
      {"a client waits for its timeout", false, 3000, 3.0},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto loopback = relay::SocketAddress::resolve("127.0.0.1", 0, error);
    // An open socket that nobody answers from. Port 0 lets the system pick a free port, read back
    // below as the relay's port.
    auto silent = relay::UdpSocket::open(*loopback, error);
    ASSERT_TRUE(silent) << error;
    auto clock = std::make_shared<ManualRelayClock>();
    RelayDriverSettings s;
    s.relayHost = "127.0.0.1";
    s.relayPort = silent->localPort();
    s.hostsAllocation = c.host;
    s.timeoutMs = c.timeoutMs;
    s.clock = clock;
    std::vector<std::string> failures;
    // Called by the driver when a host's start fails. The weak pointer must still be alive during
    // the call, and the list it fills is declared before the driver so that it outlives it.
    s.startFailed = [&](const std::string& why, std::weak_ptr<const bool> running) {
      EXPECT_FALSE(running.expired()) << c.name;
      failures.push_back(why);
    };
    RelayTransportDriver driver(s);
    ASSERT_TRUE(c.host ? driver.startServer(error) : driver.startClient(error)) << c.name << ": " << error;

    std::vector<TransportEvent> events;
    const double start = clock->t;
    // Polls every 0.1 s up to just short of the limit. With 5 s the last poll is at about 4.9 s;
    // the 0.05 margin keeps rounding in the repeated additions from adding a poll at the limit
    // itself.
    for (clock->t = start; clock->t < start + c.givesUpAfter - 0.05; clock->t += 0.1) driver.poll(events);
    EXPECT_TRUE(failures.empty() && events.empty()) << c.name << ": not before its time";
    EXPECT_TRUE(silent->waitReadable(0)) << c.name << ": binds were sent";
    clock->t = start + c.givesUpAfter + 0.01;
    driver.poll(events);
    // A second poll after giving up must not report the failure again; the counts of one below
    // depend on it.
    driver.poll(events);
    // The two roles report differently: a host through startFailed with no event, a client through
    // a Disconnected event with no startFailed call.
    if (c.host) {
      ASSERT_EQ(failures.size(), 1u) << c.name;
      EXPECT_NE(failures[0].find("relay did not accept"), std::string::npos) << c.name;
      EXPECT_TRUE(events.empty()) << c.name;
    } else {
      EXPECT_TRUE(failures.empty()) << c.name;
      ASSERT_EQ(events.size(), 1u) << c.name;
      EXPECT_EQ(events[0].type, Type::Disconnected) << c.name;
    }
    EXPECT_EQ(driver.localPort(), 0u) << c.name << ": the socket is released";
  }
}

}  // namespace
