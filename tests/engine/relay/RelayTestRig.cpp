/*
 * Runs whole relay sessions inside one process. addPeer builds a World with its network objects
 * and signs it in, startHost and startClient obtain an allocation and hand it to the transport,
 * and allConnected waits until the peers see each other. All waiting goes through stepUntil, which
 * keeps every World and every extra callback moving while the server answers. startHost comes
 * before startClient, since it yields the join code. Tap forwards and records datagrams, and moves
 * nothing unless pump is called, for instance from an onStep callback.
 */
#include "tests/engine/relay/RelayTestRig.h"

#include <algorithm>
#include <stdexcept>

#include "engine/net/NetworkObject.h"
#include "engine/relay/RelayServerData.h"

namespace relaytest {

services::ServerSettings RelayServerSettings() {
  services::ServerSettings settings;
  // Port 0 leaves the choice to the system, so the real ports are known only once the server runs;
  // url() and relayPort() read them from it.
  settings.port = 0;
  settings.relay.port = 0;
  settings.threads = 4;
  settings.playerRate = {1000, 1000};
  settings.addressRate = {1000, 1000};
  settings.logRequests = false;
  return settings;
}

// Null covers two cases: no driver at all, and a driver of another type, because dynamic_cast to a
// pointer yields null for both.
RelayTransportDriver* Peer::driver() const { return dynamic_cast<RelayTransportDriver*>(manager->driver()); }

std::vector<Rider*> Peer::riders() const {
  std::vector<Rider*> out;
  for (NetworkObject* object : manager->spawnedObjects()) {
    if (Rider* rider = object->GetComponent<Rider>()) out.push_back(rider);
  }
  return out;
}

// Searches this peer's own World, so the same client id gives a different Rider object in each
// peer, and null until that player object has spawned here.
Rider* Peer::riderOwnedBy(uint64_t clientId) const {
  for (Rider* rider : riders()) {
    if (rider->OwnerClientId() == clientId) return rider;
  }
  return nullptr;
}

RelayTestRig::RelayTestRig(services::ServerSettings settings)
    : serverLog_([this](const std::string& line) {
        // The callback can run on server threads, hence the lock. linesMutex_ and lines_ are
        // declared before serverLog_, and all three before server, so they exist before the first
        // line arrives and are destroyed after the server.
        std::lock_guard lock(linesMutex_);
        lines_.push_back(line);
      }),
      server(std::make_unique<services::ServicesServer>(std::move(settings), clock, serverLog_)) {
  server->start();
}

// The Worlds (and their drivers) go before the server.
RelayTestRig::~RelayTestRig() {
  peers_.clear();
  server->stop();
}

Peer& RelayTestRig::addPeer() {
  auto peer = std::make_unique<Peer>();
  Peer& p = *peer;
  World& w = *p.world;
  w.log().addSink(p.log);
  // The name "Rider" ties three places together and must match in all: this template,
  // config.playerTemplate and AddNetworkTemplate.
  w.templates().add("Rider", [](World& world) -> GameObject& {
    GameObject& root = world.CreateGameObject("Rider");
    root.AddComponent<NetworkObject>();
    root.AddComponent<Rider>();
    return root;
  });
  GameObject& network = w.CreateGameObject("Network");
  p.transport = &network.AddComponent<NetworkTransport>();
  p.manager = &network.AddComponent<NetworkManager>();
  p.manager->config.playerTemplate = "Rider";
  p.manager->AddNetworkTemplate("Rider");
  // The listeners keep a reference into the Peer. It stays valid because the Peer lives on the
  // heap and peers_ holds just its pointer; events is also declared before world, so it is
  // destroyed after it.
  auto& events = p.events;
  NetworkManager& m = *p.manager;
  m.OnServerStarted.listen([&events] { events.push_back("server started"); });
  m.OnServerStopped.listen([&events](bool host) { events.push_back(host ? "server stopped host" : "server stopped"); });
  m.OnClientStarted.listen([&events] { events.push_back("client started"); });
  m.OnClientStopped.listen([&events](bool host) { events.push_back(host ? "client stopped host" : "client stopped"); });
  m.OnClientConnectedCallback.listen([&events](uint64_t id) { events.push_back("connected " + std::to_string(id)); });
  m.OnClientDisconnectCallback.listen([&events](uint64_t id) { events.push_back("disconnected " + std::to_string(id)); });
  p.services = std::make_unique<Services>(w, p.prefs, ServicesSettings{url(), std::chrono::seconds(2), std::chrono::seconds(5)});
  // The peer has to be in peers_ before the two awaits: await steps the Worlds found there, and
  // this one would otherwise stand still while its own tasks wait.
  peers_.push_back(std::move(peer));
  await(p.services->Initialize());
  await(p.services->authentication().SignInAnonymously());
  return p;
}

void RelayTestRig::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Every World advances by a fixed 1/60 s, however long the frame really took. The extra work
    // follows the Worlds, so a tap can pass on in the same frame what they have just sent.
    for (auto& p : peers_) p->world->step(1.0 / 60);
    for (auto& work : extra_) work();
  }
}

bool RelayTestRig::stepUntil(const std::function<bool()>& done) {
  // A condition that already holds returns true without a step. The deadline is looked at after
  // `done`, so success in the last step still counts, and the short sleep leaves time for the
  // server's threads.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
    if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

RelayTestRig::Hosted RelayTestRig::startHost(Peer& host, const std::string& connectionType, int maxConnections,
                                             const std::function<void(Allocation&)>& adjust) {
  Hosted hosted{await(host.relay().CreateAllocation(maxConnections)), {}};
  // `adjust` changes this copy alone. The join code is then requested with the untouched
  // allocation id, so a test can give the host's transport altered data and still get a usable
  // code.
  Allocation allocation = hosted.allocation;
  if (adjust) adjust(allocation);
  SetRelayServerData(*host.transport, allocation, connectionType);
  hosted.joinCode = await(host.relay().GetJoinCode(hosted.allocation.allocationId));
  if (!host.manager->StartHost()) throw std::runtime_error("the host did not start");
  return hosted;
}

bool RelayTestRig::startClient(Peer& client, const std::string& code, const std::string& connectionType,
                               const std::function<void(JoinAllocation&)>& adjust) {
  JoinAllocation joined = await(client.relay().JoinAllocation(code));
  if (adjust) adjust(joined);
  SetRelayServerData(*client.transport, joined, connectionType);
  // True says that the manager started, not that the connection stands; use allConnected to wait
  // for that.
  return client.manager->StartClient();
}

bool RelayTestRig::allConnected() {
  return stepUntil([&] {
    for (auto& p : peers_) {
      // With three peers, each World must hold three Riders. The list of connected clients is then
      // read from the first peer alone, so add the host first; at least one peer must exist.
      if (!p->manager->IsConnectedClient() || p->riders().size() != peers_.size()) return false;
    }
    return peers_[0]->manager->ConnectedClientsIds().size() == peers_.size();
  });
}

// ---------------------------------------------------------------- tap

namespace {
relay::UdpSocket loopbackSocket() {
  std::string error;
  auto local = relay::SocketAddress::resolve("127.0.0.1", 0, error);
  auto socket = local ? relay::UdpSocket::open(*local, error) : std::nullopt;
  if (!socket) throw std::runtime_error(error);
  return std::move(*socket);
}

relay::SocketAddress loopback(uint16_t port) {
  std::string error;
  auto address = relay::SocketAddress::resolve("127.0.0.1", port, error);
  if (!address) throw std::runtime_error(error);
  return *address;
}
}  // namespace

Tap::Tap(uint16_t relayPort) : socket_(loopbackSocket()), relay_(loopback(relayPort)) {}

void Tap::pump() {
  std::vector<uint8_t> buffer(2048);
  relay::SocketAddress from;
  while (auto size = socket_.receive(buffer, from)) {
    const std::vector<uint8_t> datagram(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*size));
    // The sender's address alone decides the direction: whatever does not come from the relay
    // counts as the peer, and the latest such sender receives the relay's answers. A relay
    // datagram that arrives before any peer has sent is recorded but not forwarded.
    const bool towardsPeer = from == relay_;
    if (towardsPeer) {
      if (client_) socket_.sendTo(*client_, datagram);
    } else {
      client_ = from;
      socket_.sendTo(relay_, datagram);
    }
    seen_.push_back({towardsPeer, datagram});
  }
}

// The text must lie within one datagram; a text split over two is not found.
bool Tap::saw(const std::string& text) const {
  return std::any_of(seen_.begin(), seen_.end(), [&](const Seen& seen) {
    return std::search(seen.bytes.begin(), seen.bytes.end(), text.begin(), text.end()) != seen.bytes.end();
  });
}

std::vector<uint8_t> Tap::last(relay::RelayMessage type, bool towardsPeer) const {
  for (auto it = seen_.rbegin(); it != seen_.rend(); ++it) {
    // Byte 1 of a datagram is its type, so anything shorter than two bytes is passed over. The
    // search runs from the newest record backwards.
    if (it->towardsPeer == towardsPeer && it->bytes.size() > 1 && it->bytes[1] == static_cast<uint8_t>(type)) {
      return it->bytes;
    }
  }
  return {};
}

void Tap::toPeer(std::span<const uint8_t> datagram) {
  // Does nothing until pump has learned the peer's address. The datagram leaves from the tap's own
  // socket, the same source the peer sees for forwarded traffic, and is not added to the record.
  if (client_) socket_.sendTo(*client_, datagram);
}

void Tap::toRelay(std::span<const uint8_t> datagram) { socket_.sendTo(relay_, datagram); }

}  // namespace relaytest
