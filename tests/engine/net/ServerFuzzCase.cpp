/*
 * Runs one fuzz input against a real host World whose sockets are replaced by an in-memory driver.
 * serverPropertyHolds starts the host, admits one client, takes a Guarded snapshot, feeds the
 * input's records in one per frame, and compares a second snapshot with the first. Packets travel
 * through the driver's inbox, which the host empties when it polls. appendRecord writes the same
 * record format, for building inputs by hand.
 */
#include "ServerFuzzCase.h"

#include <algorithm>
#include <memory>
#include <string>

#include "LoopbackSession.h"
#include "engine/net/wire/Wire.h"

namespace nettest {

namespace {

// Both peers connect, but only kClient says hello.
constexpr PeerId kClient = 1;
constexpr PeerId kStranger = 2;

// The host's socket layer in memory: the harness queues what the peers send.
class ScriptedDriver : public TransportDriver {
 public:
  std::vector<TransportEvent> inbox;

  bool startServer(std::string&) override { return true; }
  bool startClient(std::string& error) override {
    error = "the scripted driver only serves";
    return false;
  }
  // Events are moved out and the inbox cleared, so each is delivered once.
  void poll(std::vector<TransportEvent>& events) override {
    for (auto& event : inbox) events.push_back(std::move(event));
    inbox.clear();
  }
  bool send(PeerId peer, Delivery, std::span<const uint8_t>) override { return peer == kClient && !kicked; }
  void flush() override {}
  // Once set, kicked stays set. Disconnecting the stranger leaves it alone, so the stranger's
  // later packets still reach the host.
  void disconnect(PeerId peer) override { kicked = kicked || peer == kClient; }
  void close() override {}
  uint16_t localPort() const override { return 1; }

  bool kicked = false;
};

TransportEvent dataFrom(PeerId peer, Delivery delivery, std::span<const uint8_t> bytes) {
  TransportEvent event;
  event.type = TransportEvent::Type::Data;
  event.peer = peer;
  event.delivery = delivery;
  event.data.assign(bytes.begin(), bytes.end());
  return event;
}

// What the client must never change, read from the host.
struct Guarded {
  uint64_t hostObject = 0;
  int32_t hostCount = 0;
  Vec3 hostPosition{0};
  size_t hostCalls = 0;
  int32_t clientScore = 0;
  int32_t clientSecret = 0;

  // Owner id 0 is the host itself. A missing probe leaves its fields at zero, so hostObject 0
  // means the host has no player object.
  static Guarded of(Peer& host, uint64_t clientId) {
    Guarded g;
    if (Probe* mine = host.probeOwnedBy(0)) {
      g.hostObject = mine->NetworkObjectId();
      g.hostCount = mine->count.value();
      g.hostPosition = mine->transform().position();
      g.hostCalls = mine->calls.size();
    }
    if (Probe* theirs = host.probeOwnedBy(clientId)) {
      g.clientScore = theirs->score.value();
      g.clientSecret = theirs->secret.value();
    }
    return g;
  }
  bool operator==(const Guarded&) const = default;
};

}  // namespace

void appendRecord(std::vector<uint8_t>& input, std::span<const uint8_t> packet, bool unreliable, bool stranger) {
  // The length field is one byte, so a 300-byte packet is cut to its first 255.
  const size_t length = std::min<size_t>(packet.size(), 255);
  input.push_back(static_cast<uint8_t>((unreliable ? 1 : 0) | (stranger ? 2 : 0)));
  input.push_back(static_cast<uint8_t>(length));
  input.insert(input.end(), packet.begin(), packet.begin() + static_cast<long>(length));
}

bool serverPropertyHolds(std::span<const uint8_t> input) {
  Peer host;
  World& world = *host.world;
  world.log().addSink(host.log);
  registerTemplates(world);
  GameObject& network = world.CreateGameObject("Network");
  host.transport = &network.AddComponent<NetworkTransport>();
  host.manager = &network.AddComponent<NetworkManager>();
  host.manager->config = LoopbackSession::defaultConfig();
  for (const char* name : {"Player", "Bike", "Nested"}) host.manager->AddNetworkTemplate(name);
  ScriptedDriver* driver = nullptr;
  host.transport->setDriverFactory([&driver](const NetworkTransport&) -> std::unique_ptr<TransportDriver> {
    auto made = std::make_unique<ScriptedDriver>();
    // The factory hands over ownership; this raw pointer is kept so the harness can fill the
    // inbox.
    driver = made.get();
    return made;
  });
  if (!host.manager->StartHost() || !driver) return true;  // nothing to fuzz; not the input's fault

  // The client connects and says hello; the host spawns its player object.
  for (const PeerId peer : {kClient, kStranger}) {
    TransportEvent connected;
    connected.type = TransportEvent::Type::Connected;
    connected.peer = peer;
    driver->inbox.push_back(std::move(connected));
  }
  const std::vector<wire::Message> hello{wire::Hello{}};
  driver->inbox.push_back(dataFrom(kClient, Delivery::ReliableOrdered, wire::encodePacket(hello)));
  // Gives the host a few frames to handle the hello and spawn the player object before the
  // snapshot.
  for (int frame = 0; frame < 4; ++frame) world.step(LoopbackSession::kFrame);
  const std::vector<uint64_t> clients = host.manager->ConnectedClientsIds();
  // The newest id is taken as the client's, the host's own being listed before it.
  const uint64_t clientId = clients.empty() ? 0 : clients.back();
  const Guarded before = Guarded::of(host, clientId);
  if (before.hostObject == 0) return true;

  // A lone last byte is ignored, since a record needs its two header bytes.
  for (size_t at = 0; at + 2 <= input.size();) {
    const uint8_t flags = input[at];
    // A length beyond the end is cut to what is left, so any bytes form an input: a header
    // claiming 200 with 5 bytes remaining gives a 5-byte packet.
    const size_t length = std::min<size_t>(input[at + 1], input.size() - at - 2);
    const auto packet = input.subspan(at + 2, length);
    at += 2 + length;
    // A kicked client can deliver nothing more, so its records are skipped while the stranger's go
    // on.
    if (driver->kicked && !(flags & 2)) continue;
    const Delivery delivery = (flags & 1) ? Delivery::UnreliableSequenced : Delivery::ReliableOrdered;
    driver->inbox.push_back(dataFrom((flags & 2) ? kStranger : kClient, delivery, packet));
    world.step(LoopbackSession::kFrame);
  }
  // One more frame lets late effects of the last packet show before the second snapshot.
  world.step(LoopbackSession::kFrame);

  // Kicking the client despawns its object; the host's own must stay as it was.
  Guarded after = Guarded::of(host, clientId);
  // With the client's probe gone its score and secret would read as zero and look like a change,
  // so the earlier values are carried over.
  if (!host.probeOwnedBy(clientId)) {
    after.clientScore = before.clientScore;
    after.clientSecret = before.clientSecret;
  }
  return after == before;
}

}  // namespace nettest
