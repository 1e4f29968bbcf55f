// The relay on loopback, side by side in one run with ENet through a plain
// one-hop UDP forwarder (the floor for any relay): how many datagrams the
// relay forwards; messages per second with a given number in flight (64 and
// 1200 bytes, reliable and unreliable); and the round trip of a small
// reliable packet.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "apps/services/relay/RelayServer.h"
#include "apps/services/relay/RelayTable.h"
#include "apps/services/ServerClock.h"
#include "apps/services/ServerLog.h"
#include "engine/net/EnetDriver.h"
#include "engine/relay/RelayHop.h"
#include "engine/relay/RelayTransportDriver.h"
#include "engine/relay/RelayWire.h"
#include "engine/relay/UdpSocket.h"
#include "engine/services/HexBytes.h"

namespace {

using namespace engine;
using engine::relay::RelayWire;

// Measures message traffic between two ends in one process at two levels. The lower one takes a
// Relay, binds a raw socket to each of its two slots with boundSocket, and counts the datagrams
// that get across. The upper one builds a Connection, which hides the chosen path behind two
// TransportDrivers, and then streams messages or bounces a packet. Drivers make progress when they
// are polled, so the benchmark thread polls both ends in turn, while the Forwarder runs on its own
// thread. Ports are picked by the system, so a server must be started before its port is read and
// handed on.
relay::AllocationId idOf(const std::string& hex) {
  const auto bytes = HexBytes::decode(hex);
  relay::AllocationId id{};
  if (!bytes || bytes->size() != id.size()) throw std::runtime_error("not an allocation id");
  std::copy(bytes->begin(), bytes->end(), id.begin());
  return id;
}

// A relay in this process with one allocation and one joined client slot.
struct Relay {
  // The order of these members is their construction order: the table is built from the clock, log
  // and settings, and the server from the settings, table and log.
  services::SystemServerClock clock;
  services::ServerLog log{services::ServerLog::Sink{}, services::ServerLog::Level::Warning};
  services::RelaySettings settings = [] {
    services::RelaySettings s;
    // Port 0 lets the system pick a free one, so the real port has to be asked from the server
    // after it has started.
    s.port = 0;
    return s;
  }();
  services::RelayTable table{clock, log, settings};
  services::RelayServer server{settings, table, log};
  services::AllocationGrant host;
  services::JoinGrant client;

  Relay() {
    server.start();
    host = table.create("bench-player", 4);
    // The client gets its slot through the join code of the allocation just created, so create()
    // has to come first.
    client = table.join("bench-guest", table.joinCode("bench-player", host.allocationId));
  }
  relay::SocketAddress address() const {
    std::string error;
    return *relay::SocketAddress::resolve("127.0.0.1", static_cast<uint16_t>(server.port()), error);
  }
  // Both ends name the same allocation and the same host connection; the connection and key of
  // their own slot are what tells them apart.
  RelayDriverSettings driverSettings(bool forHost, relay::LinkMode mode) const {
    RelayDriverSettings s;
    s.relayHost = "127.0.0.1";
    s.relayPort = static_cast<uint16_t>(server.port());
    s.mode = mode;
    s.hostsAllocation = forHost;
    s.allocation = idOf(host.allocationId);
    s.connection = forHost ? host.connection : client.connection;
    s.hostConnection = host.connection;
    s.key = forHost ? host.key : client.key;
    return s;
  }
};

// A raw socket bound to a slot, and the hop that signs its datagrams.
relay::UdpSocket boundSocket(const Relay& r, const relay::ConnectionData& connection, const relay::Key& slotKey,
                             relay::RelayHop& hop) {
  std::string error;
  const relay::SocketAddress to = r.address();
  relay::UdpSocket socket = std::move(*relay::UdpSocket::openFor(to, error));
  // The slot's key is not used directly: a key derived for binding signs both the bind message and
  // the hop's later datagrams.
  const relay::Key bindKey = relay::RelayKeys::derive(slotKey, relay::KeyPurpose::Bind);
  // Handed back through the reference, since the caller needs the hop to sign what it sends
  // through the returned socket.
  hop = relay::RelayHop(bindKey, 1);
  socket.sendTo(to, RelayWire::bind(idOf(r.host.allocationId), connection, 1, 1, bindKey));
  std::vector<uint8_t> ack(256);
  relay::SocketAddress from;
  // Waits up to a second for the relay's answer, so that no benchmark traffic is sent before the
  // slot is bound.
  if (!socket.waitReadable(1000) || !socket.receive(ack, from)) throw std::runtime_error("the relay did not bind");
  return socket;
}

// A plain one-hop UDP forwarder on its own thread: what comes from the
// server goes to the last client heard, everything else to the server.
class Forwarder {
 public:
  explicit Forwarder(uint16_t serverPort) {
    std::string error;
    server_ = *relay::SocketAddress::resolve("127.0.0.1", serverPort, error);
    const auto local = relay::SocketAddress::resolve("127.0.0.1", 0, error);
    // Uses the relay's default socket buffer size, so that the forwarder is not favoured or held
    // back by its buffers.
    socket_.emplace(std::move(*relay::UdpSocket::open(*local, error, services::RelaySettings{}.socketBufferBytes)));
    // Started last, because run() uses the socket and the server address straight away.
    thread_ = std::thread([this] { run(); });
  }
  ~Forwarder() {
    // run() looks at this flag at least after each 20 ms wait, so the join is short. Without the
    // join, destroying a running thread would end the program.
    stopping_ = true;
    thread_.join();
  }
  uint16_t port() const { return socket_->localPort(); }

 private:
  void run() {
    std::vector<uint8_t> buffer(2048);
    relay::SocketAddress from;
    std::optional<relay::SocketAddress> client;
    while (!stopping_) {
      if (!socket_->waitReadable(20)) continue;
      // Takes up to 256 datagrams per wake-up without waiting again. The limit brings the loop
      // back to the stop flag even under a constant flow.
      for (int i = 0; i < 256; ++i) {
        const auto size = socket_->receive(buffer, from);
        if (!size) break;
        const auto datagram = std::span<const uint8_t>(buffer.data(), *size);
        if (from == server_) {
          // Until a client has been heard there is nowhere to send the server's datagram, and it
          // is dropped.
          if (client) socket_->sendTo(*client, datagram);
        } else {
          // Learned anew from each datagram that is not the server's, so the forwarder serves one
          // client at a time.
          client = from;
          socket_->sendTo(server_, datagram);
        }
      }
    }
  }

  relay::SocketAddress server_;
  std::optional<relay::UdpSocket> socket_;
  // Atomic because the destroying thread writes it while the forwarder's thread reads it.
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// Raw datagrams from the client slot to the host slot, `state.range(0)`
// bytes of payload, in bursts of 64.
void BM_RelayForwarding(benchmark::State& state) {
  Relay r;
  relay::RelayHop hostHop;
  relay::RelayHop clientHop;
  relay::UdpSocket host = boundSocket(r, r.host.connection, r.host.key, hostHop);
  relay::UdpSocket client = boundSocket(r, r.client.connection, r.client.key, clientHop);
  const relay::SocketAddress to = r.address();
  const std::vector<uint8_t> payload(static_cast<size_t>(state.range(0)), 0xAB);
  std::vector<uint8_t> buffer(2048);
  relay::SocketAddress from;
  constexpr int kBurst = 64;
  int64_t received = 0;
  int64_t lost = 0;
  std::vector<std::vector<uint8_t>> burst(kBurst);
  for (auto _ : state) {
    // The sender's signing is not the relay's work: it is done untimed.
    state.PauseTiming();
    // Writes into the same 64 buffers each time, so their storage is reused from burst to burst.
    for (auto& d : burst) RelayWire::data(relay::kHostIndex, payload, clientHop, d);
    state.ResumeTiming();
    for (const auto& d : burst) client.sendTo(to, d);
    int got = 0;
    // A burst ends when all 64 have arrived or when nothing comes for 50 ms. If 60 arrive, 4 are
    // counted as lost, and the final wait is part of the measured time.
    while (got < kBurst && host.waitReadable(50)) {
      while (got < kBurst && host.receive(buffer, from)) ++got;
    }
    received += got;
    lost += kBurst - got;
  }
  // Counts whole datagrams with the relay's framing, not just the payload; all have the same size,
  // so the first stands for the rest.
  state.SetBytesProcessed(received * static_cast<int64_t>(burst[0].size()));
  state.counters["packets/s"] = benchmark::Counter(static_cast<double>(received), benchmark::Counter::kIsRate);
  state.counters["lost"] = static_cast<double>(lost);
}
// Wall time is used because time spent waiting on a socket would not show up as CPU time.
BENCHMARK(BM_RelayForwarding)->Arg(64)->Arg(1200)->UseRealTime();

// Polls both ends until `done`; false after two seconds.
template <class Done>
bool pump(TransportDriver& a, TransportDriver& b, std::vector<TransportEvent>& atA, std::vector<TransportEvent>& atB,
          Done done) {
  // Spins without sleeping, so no sleep interval is added to a measured round trip. The lists are
  // not cleared here: callers do that when they want to see new events alone. The condition is
  // tested before the deadline, so a result that is already there counts even when time has run
  // out.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    a.poll(atA);
    b.poll(atB);
  }
  return true;
}

// The ways between two peers compared here.
enum class Path { EnetDirect, EnetForwarded, RelayUdp, RelayDtls };

const char* nameOf(Path path) {
  switch (path) {
    case Path::EnetDirect:
      return "enet direct";
    case Path::EnetForwarded:
      return "enet forwarded";
    case Path::RelayUdp:
      return "relay udp";
    case Path::RelayDtls:
      return "relay dtls";
  }
  return "";
}

// Two connected drivers over one path (the relay or forwarder outlives them).
struct Connection {
  // The relay and forwarder are declared before the drivers and so are destroyed after them, which
  // lets the drivers close while their path still exists.
  std::unique_ptr<Relay> relay;
  std::unique_ptr<Forwarder> forwarder;
  std::unique_ptr<TransportDriver> host;
  std::unique_ptr<TransportDriver> client;
  PeerId hostSide = 0;    // the client, as the host knows it
  PeerId clientSide = 0;  // the host, as the client knows it

  explicit Connection(Path path) {
    std::string error;
    if (path == Path::EnetDirect || path == Path::EnetForwarded) {
      EnetDriverSettings s;
      s.address = "127.0.0.1";
      s.port = 0;
      host = std::make_unique<EnetDriver>(s);
      if (!host->startServer(error)) throw std::runtime_error(error);
      // The same settings are reused for the client: the port becomes the host's, and with a
      // forwarder in between it is replaced by the forwarder's.
      s.port = host->localPort();
      if (path == Path::EnetForwarded) {
        forwarder = std::make_unique<Forwarder>(s.port);
        s.port = forwarder->port();
      }
      client = std::make_unique<EnetDriver>(s);
    } else {
      const auto mode = path == Path::RelayUdp ? relay::LinkMode::Udp : relay::LinkMode::Dtls;
      relay = std::make_unique<Relay>();
      host = std::make_unique<RelayTransportDriver>(relay->driverSettings(true, mode));
      // The host is started before the client is even created, in both branches, so the client has
      // something to connect to.
      if (!host->startServer(error)) throw std::runtime_error(error);
      client = std::make_unique<RelayTransportDriver>(relay->driverSettings(false, mode));
    }
    if (!client->startClient(error)) throw std::runtime_error(error);
    std::vector<TransportEvent> atHost;
    std::vector<TransportEvent> atClient;
    // Returns the peer of the first Connected event, or 0 for none yet, so the result serves both
    // as a test and as the id.
    const auto connected = [](const std::vector<TransportEvent>& events) -> PeerId {
      for (const auto& e : events) {
        if (e.type == TransportEvent::Type::Connected) return e.peer;
      }
      return 0;
    };
    // Waits for both ends, since each needs its own id for the other before it can send.
    if (!pump(*host, *client, atHost, atClient, [&] { return connected(atHost) && connected(atClient); })) {
      throw std::runtime_error("no connection");
    }
    hostSide = connected(atHost);
    clientSide = connected(atClient);
  }
};

// Messages from the client to the host, `window` of them in flight at any
// time (sent and not yet received). An unreliable message not received
// within 20 ms of the last arrival counts as lost.
void BM_Stream(benchmark::State& state) {
  const auto path = static_cast<Path>(state.range(0));
  const size_t bytes = static_cast<size_t>(state.range(1));
  const auto delivery = state.range(2) == 0 ? Delivery::ReliableOrdered : Delivery::UnreliableSequenced;
  const int64_t window = state.range(3);
  state.SetLabel(std::string(nameOf(path)) + (delivery == Delivery::ReliableOrdered ? " reliable" : " unreliable"));
  // Made once, outside the timed loop, so connecting and any handshake are not measured.
  Connection c(path);
  const std::vector<uint8_t> message(bytes, 0x5A);
  std::vector<TransportEvent> atHost;
  std::vector<TransportEvent> atClient;
  constexpr int64_t kPerIteration = 2000;
  int64_t received = 0;
  int64_t lost = 0;
  for (auto _ : state) {
    int64_t sent = 0;
    int64_t arrived = 0;
    // Kept per iteration, like sent and arrived, so the three can be set against each other.
    int64_t given = 0;  // lost, as far as the window is concerned
    auto lastArrival = std::chrono::steady_clock::now();
    const auto deadline = lastArrival + std::chrono::seconds(10);
    while (arrived + given < kPerIteration) {
      // With a window of 64, 100 sent, 40 arrived and none given up, 60 are in flight and 4 more
      // may go.
      while (sent - arrived - given < window && sent < kPerIteration) {
        // When the driver does not take a message, it is not counted as sent, and sending is tried
        // again after both ends have been polled.
        if (!c.client->send(c.clientSide, delivery, message)) break;
        ++sent;
      }
      c.client->flush();
      atHost.clear();
      c.host->poll(atHost);
      // The client expects no messages, but its driver still has to be polled to handle what comes
      // back, so its events are thrown away.
      c.client->poll(atClient);
      atClient.clear();
      const auto now = std::chrono::steady_clock::now();
      for (const auto& e : atHost) {
        if (e.type == TransportEvent::Type::Data) {
          ++arrived;
          lastArrival = now;
        }
      }
      if (delivery == Delivery::UnreliableSequenced && now - lastArrival > std::chrono::milliseconds(20)) {
        // Set rather than added to, because both sent and arrived are totals. With 100 sent and 97
        // arrived, 3 are given up, nothing counts as in flight and the full window opens again. At
        // 164 sent and 160 arrived it becomes 4, which includes the earlier 3.
        given = sent - arrived;
        // Restarts the 20 ms wait, so the messages sent next get their full time to arrive.
        lastArrival = now;
      }
      // Reliable messages are not given up above, so this limit of 10 s per iteration is what ends
      // a reliable stream that has stopped.
      if (now > deadline) {
        state.SkipWithError("the stream stalled");
        return;
      }
    }
    received += arrived;
    lost += given;
  }
  state.counters["msgs/s"] = benchmark::Counter(static_cast<double>(received), benchmark::Counter::kIsRate);
  // 1980 received and 20 lost give 1.0. The lower bound of 1 avoids dividing by zero when nothing
  // was counted.
  state.counters["lost%"] = 100.0 * static_cast<double>(lost) / static_cast<double>(std::max<int64_t>(1, received + lost));
  // The cast gives null for the ENet driver, so this counter appears for the relay paths alone. A
  // value below 1 means that several messages shared a datagram.
  if (auto* driver = dynamic_cast<RelayTransportDriver*>(c.client.get())) {
    state.counters["sent/msg"] =
        static_cast<double>(driver->stats().datagramsSent) / static_cast<double>(std::max<int64_t>(1, received));
  }
}

// Gives 3 paths, 2 sizes, 2 deliveries and 5 windows, 60 cases in all. The argument order must
// match the range() indexes read in BM_Stream.
void streamCases(benchmark::internal::Benchmark* b) {
  for (const Path path : {Path::EnetForwarded, Path::RelayUdp, Path::RelayDtls}) {
    for (const int bytes : {64, 1200}) {
      for (const int delivery : {0, 1}) {
        for (const int window : {16, 64, 128, 256, 512}) b->Args({static_cast<int>(path), bytes, delivery, window});
      }
    }
  }
}
BENCHMARK(BM_Stream)->Apply(streamCases)->UseRealTime();

// One reliable 32-byte packet from the client to the host and back.
void BM_RoundTrip(benchmark::State& state) {
  const auto path = static_cast<Path>(state.range(0));
  state.SetLabel(nameOf(path));
  Connection c(path);
  std::vector<TransportEvent> atHost;
  std::vector<TransportEvent> atClient;
  const auto has = [](const std::vector<TransportEvent>& events) {
    for (const auto& e : events) {
      if (e.type == TransportEvent::Type::Data) return true;
    }
    return false;
  };
  const std::vector<uint8_t> packet(32, 0x5A);
  for (auto _ : state) {
    // Events from the last round must go, or has() would find the old packet and end the wait at
    // once.
    atHost.clear();
    atClient.clear();
    c.client->send(c.clientSide, Delivery::ReliableOrdered, packet);
    // Flushed at once, so that the packet does not wait for a later poll to be sent.
    c.client->flush();
    if (!pump(*c.host, *c.client, atHost, atClient, [&] { return has(atHost); })) {
      state.SkipWithError("lost on the way out");
      return;
    }
    // Sent after the host has seen the packet, so the time covers both directions one after the
    // other.
    c.host->send(c.hostSide, Delivery::ReliableOrdered, packet);
    c.host->flush();
    if (!pump(*c.host, *c.client, atHost, atClient, [&] { return has(atClient); })) {
      state.SkipWithError("lost on the way back");
      return;
    }
  }
}
BENCHMARK(BM_RoundTrip)
    ->Arg(static_cast<int>(Path::EnetDirect))
    ->Arg(static_cast<int>(Path::EnetForwarded))
    ->Arg(static_cast<int>(Path::RelayUdp))
    ->Arg(static_cast<int>(Path::RelayDtls))
    ->UseRealTime();

}  // namespace
