/*
 * Runs a host and its clients in one process, each Peer with its own World, and advances them
 * frame by frame from the calling thread. The host has to start first, because startHost stores
 * the port that startClient connects to. startAll does the whole sequence and returns once every
 * peer sees every player object. Probe records what its own peer observed, so tests compare the
 * lists of different peers. RawPeer works without a World or manager and moves only when its poll
 * is called, for instance from onStep.
 */
#include "LoopbackSession.h"

#include <stdexcept>

namespace nettest {

// Listeners are attached in the constructor, so they are in place before the object can be
// spawned. The secret variable gets none, so its changes are not recorded.
Probe::Probe(GameObject& owner)
    : NetworkBehaviour(owner),
      SpawnPlayer(*this, "SpawnPlayer", [this](const ServerCallContext& ctx, uint64_t player, int32_t bike, int32_t point) {
        // The call is recorded before the template check, so a test can count calls without
        // spawning anything.
        calls.push_back({ctx.senderClientId, player, bike, point});
        if (spawnTemplate.empty()) return;
        // The point doubles as the x coordinate: point 3 places the object at (3, 0, 0). The bike
        // argument is only recorded and does not choose the template.
        GameObject* bikeObject = world().Instantiate(spawnTemplate, Vec3(float(point), 0, 0), math::kIdentity);
        // The new object goes to the player named in the argument, which can differ from the
        // sender; both are kept in the recorded call.
        bikeObject->GetComponent<NetworkObject>()->SpawnAsPlayerObject(player);
      }) {
  flag.OnValueChanged.add([this](bool p, bool c) { flagChanges.emplace_back(p, c); });
  count.OnValueChanged.add([this](int32_t p, int32_t c) { countChanges.emplace_back(p, c); });
  speed.OnValueChanged.add([this](float p, float c) { speedChanges.emplace_back(p, c); });
  direction.OnValueChanged.add([this](const Vec3& p, const Vec3& c) { directionChanges.emplace_back(p, c); });
  playerName.OnValueChanged.add([this](const auto& p, const auto& c) { nameChanges.emplace_back(p, c); });
  message.OnValueChanged.add([this](const auto& p, const auto& c) { messageChanges.emplace_back(p, c); });
  score.OnValueChanged.add([this](int32_t p, int32_t c) { scoreChanges.emplace_back(p, c); });
}

size_t Probe::totalChanges() const {
  return flagChanges.size() + countChanges.size() + speedChanges.size() + directionChanges.size() +
         nameChanges.size() + messageChanges.size() + scoreChanges.size();
}

// Awake has already stored its own view of IsSpawned, so a test can compare the state at the two
// moments.
void Probe::Start() {
  spawnedAtStart = IsSpawned();
  ownerAtStart = IsOwner();
  ownerIdAtStart = OwnerClientId();
}

void registerTemplates(World& world) {
  for (const char* name : {"Player", "Bike"}) {
    // The name is captured by value so each factory keeps its own; it points to a string literal,
    // which stays valid after the loop ends.
    world.templates().add(name, [name](World& w) -> GameObject& {
      GameObject& root = w.CreateGameObject(name);
      root.AddComponent<NetworkObject>();
      root.AddComponent<Probe>();
      root.AddComponent<NetworkTransform>();
      return root;
    });
  }
  world.templates().add("Nested", [](World& w) -> GameObject& {
    GameObject& root = w.CreateGameObject("Nested");
    root.AddComponent<NetworkObject>();
    root.AddComponent<NetworkTransform>();
    GameObject& body = w.CreateGameObject("Body", &root.transform());
    w.CreateGameObject("Hand", &body.transform()).AddComponent<Probe>();
    return root;
  });
}

std::vector<Probe*> Peer::probes() const {
  std::vector<Probe*> out;
  for (NetworkObject* o : manager->spawnedObjects()) {
    if (Probe* p = o->GetComponent<Probe>()) out.push_back(p);
  }
  return out;
}

// Returns the first match in spawnedObjects order, so a client that owns several probes gets just
// one of them, and null when it owns none.
Probe* Peer::probeOwnedBy(uint64_t clientId) const {
  for (Probe* p : probes()) {
    if (p->OwnerClientId() == clientId) return p;
  }
  return nullptr;
}

Probe* Peer::probeOf(uint64_t objectId) const {
  NetworkObject* o = manager->spawnedObject(objectId);
  return o ? o->GetComponent<Probe>() : nullptr;
}

// ---------------------------------------------------------------- session

NetworkConfig LoopbackSession::defaultConfig() {
  NetworkConfig config;
  config.playerTemplate = "Player";
  return config;
}

LoopbackSession::LoopbackSession(NetworkConfig config) : config_(std::move(config)) {}

Peer& LoopbackSession::addPeer() {
  auto peer = std::make_unique<Peer>();
  // The Peer lives on the heap, so this reference and the ones captured below stay valid when the
  // pointer moves into peers_ and when that vector grows.
  Peer& p = *peer;
  World& w = *p.world;
  w.log().addSink(p.log);
  registerTemplates(w);
  GameObject& go = w.CreateGameObject("Network");
  p.transport = &go.AddComponent<NetworkTransport>();
  p.manager = &go.AddComponent<NetworkManager>();
  p.manager->config = config_;
  p.manager->AddNetworkTemplate("Player");
  p.manager->AddNetworkTemplate("Bike");
  p.manager->AddNetworkTemplate("Nested");
  // The listeners write into the Peer's own list. It is declared before the World and so destroyed
  // after it, which keeps events raised during World teardown from writing to a dead vector.
  auto& events = p.events;
  NetworkManager& m = *p.manager;
  m.OnServerStarted.listen([&events] { events.push_back("server started"); });
  m.OnServerStopped.listen([&events](bool host) { events.push_back(std::string("server stopped ") + (host ? "host" : "server")); });
  m.OnClientStarted.listen([&events] { events.push_back("client started"); });
  m.OnClientStopped.listen([&events](bool host) { events.push_back(std::string("client stopped ") + (host ? "host" : "client")); });
  m.OnClientConnectedCallback.listen([&events](uint64_t id) { events.push_back("connected " + std::to_string(id)); });
  m.OnClientDisconnectCallback.listen([&events](uint64_t id) { events.push_back("disconnected " + std::to_string(id)); });
  peers_.push_back(std::move(peer));
  return p;
}

namespace {
void useLossyDriver(Peer& peer) {
  // Address and port are read from the transport when the factory runs, so the driver gets the
  // connection data that is set by then.
  peer.transport->setDriverFactory([](const NetworkTransport& transport) -> std::unique_ptr<TransportDriver> {
    EnetDriverSettings s;
    s.address = transport.connectionData().address;
    s.port = transport.connectionData().port;
    return std::make_unique<LossyDriver>(std::make_unique<EnetDriver>(s));
  });
}
}  // namespace

bool LoopbackSession::startHost(Peer& peer) {
  // Port 0 lets the system pick a free port, so sessions running side by side do not collide. The
  // real number is known only once the driver is listening, hence the read after StartHost.
  peer.transport->SetConnectionData("127.0.0.1", 0);
  if (peer.lossy) useLossyDriver(peer);
  if (!peer.manager->StartHost()) return false;
  port_ = peer.manager->driver()->localPort();
  return port_ != 0;
}

bool LoopbackSession::startClient(Peer& peer) {
  peer.transport->SetConnectionData("127.0.0.1", port_);
  if (peer.lossy) useLossyDriver(peer);
  return peer.manager->StartClient();
}

void LoopbackSession::step(int frames, double dt) {
  // Within a frame the peers step in the order they were added, and the extra work runs after all
  // of them.
  for (int i = 0; i < frames; ++i) {
    for (auto& p : peers_) p->world->step(dt);
    for (auto& work : extra_) work();
  }
}

// The condition is tested before each step and once more after the last, so one that already holds
// costs no frame. The default 600 frames of 1/60 s make 10 simulated seconds.
bool LoopbackSession::stepUntil(const std::function<bool()>& done, int maxFrames, double dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    step(1, dt);
  }
  return done();
}

void LoopbackSession::startAll(size_t clients, const std::function<void(Peer&)>& prepare) {
  const auto make = [&]() -> Peer& {
    Peer& p = addPeer();
    // Runs before the peer starts, which is the moment to set lossy, since the start calls read
    // it.
    if (prepare) prepare(p);
    return p;
  };
  if (!startHost(make())) throw std::runtime_error("host did not start");
  for (size_t i = 0; i < clients; ++i) {
    if (!startClient(make())) throw std::runtime_error("client did not start");
  }
  // The host has a player object too: with 2 clients, every peer must see 3 probes and the host
  // must list 3 connected ids.
  const size_t everyone = clients + 1;
  const bool ready = stepUntil([&] {
    for (auto& p : peers_) {
      if (!p->manager->IsConnectedClient() || p->probes().size() != everyone) return false;
    }
    // peers_[0] is the host only if no peer was added before startAll.
    return peers_[0]->manager->ConnectedClientsIds().size() == everyone;
  });
  if (!ready) throw std::runtime_error("the session did not come together");
  step(2);  // the objects' components start
}

// ---------------------------------------------------------------- raw peer

namespace {
EnetDriverSettings rawSettings(uint16_t port) {
  EnetDriverSettings s;
  s.address = "127.0.0.1";
  s.port = port;
  return s;
}
}  // namespace

// Starting only begins the connection; connected() turns true in a later poll, and before that
// server_ does not yet name the host.
RawPeer::RawPeer(uint16_t port, bool hello) : driver_(rawSettings(port)), hello_(hello) {
  std::string error;
  if (!driver_.startClient(error)) throw std::runtime_error(error);
}

void RawPeer::poll() {
  std::vector<TransportEvent> events;
  driver_.poll(events);
  for (TransportEvent& e : events) {
    switch (e.type) {
      case TransportEvent::Type::Connected:
        connected_ = true;
        server_ = e.peer;
        if (hello_) send({wire::Hello{}});
        break;
      case TransportEvent::Type::Disconnected:
        disconnected_ = true;
        break;
      case TransportEvent::Type::Data: {
        std::vector<wire::Message> messages;
        std::string error;
        // An undecodable packet from the host throws, so it fails the test instead of going
        // unnoticed.
        if (!wire::decodePacket(e.data, messages, error)) throw std::runtime_error("the server sent: " + error);
        for (auto& m : messages) {
          // The Welcome is read before the message is moved into received_, because the pointer
          // refers into m.
          if (auto* w = std::get_if<wire::Welcome>(&m)) {
            welcomed_ = true;
            clientId_ = w->clientId;
          }
          received_.push_back(std::move(m));
        }
        break;
      }
    }
  }
  driver_.flush();
}

void RawPeer::send(const std::vector<uint8_t>& packet, Delivery delivery) {
  driver_.send(server_, delivery, packet);
  // Flushing here sends the packet at once instead of leaving it for the next poll.
  driver_.flush();
}

void RawPeer::send(const std::vector<wire::Message>& messages, Delivery delivery) {
  send(wire::encodePacket(messages), delivery);
}

wire::Message valuesOf(uint64_t objectId, uint32_t stamp, std::vector<wire::ValueEntry> values) {
  return wire::State{stamp, {{objectId, std::move(values), {}}}};
}

// The position goes through the quantizer because pose parts hold quantized integers. Scale is
// quantized with the rest but not copied, so the message leaves that part unset.
wire::Message poseOf(uint64_t objectId, uint32_t behaviour, uint32_t stamp, Vec3 position) {
  const QuantizedPose q = PoseQuantizer::quantize(position, math::kIdentity, Vec3(1));
  wire::PoseParts pose;
  pose.behaviour = behaviour;
  pose.generation = 0;
  for (size_t axis = 0; axis < 3; ++axis) pose.position[axis] = q.position[axis];
  pose.rotation = q.rotation;
  return wire::State{stamp, {{objectId, {}, pose}}};
}

}  // namespace nettest
