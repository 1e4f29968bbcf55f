// The relay on loopback: how many datagrams it forwards, and the round trip
// of a small reliable packet through it ("udp" and "dtls") against direct
// ENet, all in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "apps/services/RelayServer.h"
#include "apps/services/RelayTable.h"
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

relay::AllocationId idOf(const std::string& hex) {
  const auto bytes = HexBytes::decode(hex);
  relay::AllocationId id{};
  if (!bytes || bytes->size() != id.size()) throw std::runtime_error("not an allocation id");
  std::copy(bytes->begin(), bytes->end(), id.begin());
  return id;
}

// A relay in this process with one allocation and one joined client slot.
struct Relay {
  services::SystemServerClock clock;
  services::ServerLog log{services::ServerLog::Sink{}, services::ServerLog::Level::Warning};
  services::RelaySettings settings = [] {
    services::RelaySettings s;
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
    client = table.join("bench-player", table.joinCode("bench-player", host.allocationId));
  }
  relay::SocketAddress address() const {
    std::string error;
    return *relay::SocketAddress::resolve("127.0.0.1", static_cast<uint16_t>(server.port()), error);
  }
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
  const relay::Key bindKey = relay::RelayKeys::derive(slotKey, relay::KeyPurpose::Bind);
  hop = relay::RelayHop(bindKey, 1);
  socket.sendTo(to, RelayWire::bind(idOf(r.host.allocationId), connection, 1, 1, bindKey));
  std::vector<uint8_t> ack(256);
  relay::SocketAddress from;
  if (!socket.waitReadable(1000) || !socket.receive(ack, from)) throw std::runtime_error("the relay did not bind");
  return socket;
}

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
  std::vector<uint8_t> datagram;
  std::vector<uint8_t> buffer(2048);
  relay::SocketAddress from;
  constexpr int kBurst = 64;
  int64_t received = 0;
  int64_t lost = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBurst; ++i) {
      RelayWire::data(relay::kHostIndex, payload, clientHop, datagram);
      client.sendTo(to, datagram);
    }
    int got = 0;
    while (got < kBurst && host.waitReadable(50)) {
      while (got < kBurst && host.receive(buffer, from)) ++got;
    }
    received += got;
    lost += kBurst - got;
  }
  state.SetBytesProcessed(received * static_cast<int64_t>(datagram.size()));
  state.counters["packets/s"] = benchmark::Counter(static_cast<double>(received), benchmark::Counter::kIsRate);
  state.counters["lost"] = static_cast<double>(lost);
}
BENCHMARK(BM_RelayForwarding)->Arg(64)->Arg(1200)->UseRealTime();

// Polls both ends until `done`; false after a second.
template <class Done>
bool pump(TransportDriver& a, TransportDriver& b, std::vector<TransportEvent>& atA, std::vector<TransportEvent>& atB,
          Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    a.poll(atA);
    b.poll(atB);
  }
  return true;
}

// One reliable 32-byte packet from the client to the host and back.
void roundTrips(benchmark::State& state, TransportDriver& host, TransportDriver& client) {
  std::vector<TransportEvent> atHost;
  std::vector<TransportEvent> atClient;
  const auto has = [](const std::vector<TransportEvent>& events, TransportEvent::Type type) {
    for (const auto& e : events) {
      if (e.type == type) return true;
    }
    return false;
  };
  if (!pump(host, client, atHost, atClient, [&] {
        return has(atClient, TransportEvent::Type::Connected) && has(atHost, TransportEvent::Type::Connected);
      })) {
    state.SkipWithError("no connection");
    return;
  }
  PeerId hostSide = 0;
  for (const auto& e : atHost) {
    if (e.type == TransportEvent::Type::Connected) hostSide = e.peer;
  }
  PeerId clientSide = 0;
  for (const auto& e : atClient) {
    if (e.type == TransportEvent::Type::Connected) clientSide = e.peer;
  }
  const std::vector<uint8_t> packet(32, 0x5A);
  for (auto _ : state) {
    atHost.clear();
    atClient.clear();
    client.send(clientSide, Delivery::ReliableOrdered, packet);
    client.flush();
    if (!pump(host, client, atHost, atClient, [&] { return has(atHost, TransportEvent::Type::Data); })) {
      state.SkipWithError("lost on the way out");
      return;
    }
    host.send(hostSide, Delivery::ReliableOrdered, packet);
    host.flush();
    if (!pump(host, client, atHost, atClient, [&] { return has(atClient, TransportEvent::Type::Data); })) {
      state.SkipWithError("lost on the way back");
      return;
    }
  }
}

void BM_RoundTripDirectEnet(benchmark::State& state) {
  EnetDriverSettings s;
  s.address = "127.0.0.1";
  s.port = 0;
  EnetDriver host(s);
  std::string error;
  if (!host.startServer(error)) throw std::runtime_error(error);
  s.port = host.localPort();
  EnetDriver client(s);
  if (!client.startClient(error)) throw std::runtime_error(error);
  roundTrips(state, host, client);
}
BENCHMARK(BM_RoundTripDirectEnet)->UseRealTime();

void BM_RoundTripThroughRelay(benchmark::State& state) {
  const auto mode = state.range(0) == 0 ? relay::LinkMode::Udp : relay::LinkMode::Dtls;
  state.SetLabel(mode == relay::LinkMode::Udp ? "udp" : "dtls");
  Relay r;
  RelayTransportDriver host(r.driverSettings(true, mode));
  RelayTransportDriver client(r.driverSettings(false, mode));
  std::string error;
  if (!host.startServer(error) || !client.startClient(error)) throw std::runtime_error(error);
  roundTrips(state, host, client);
}
BENCHMARK(BM_RoundTripThroughRelay)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace
