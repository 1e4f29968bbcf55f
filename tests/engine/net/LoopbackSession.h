#pragma once
// Test support: a host and clients as separate Worlds in one process,
// talking over loopback UDP (the host takes a free port), stepped together.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/EnetDriver.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkTransport.h"
#include "engine/net/NetworkVariable.h"
#include "engine/net/ServerCall.h"

namespace nettest {

using namespace engine;

// A networked component with one replicated value of each kind and a server
// call; it records what its peer saw.
class Probe : public NetworkBehaviour {
 public:
  explicit Probe(GameObject& owner);

  NetworkVariable<bool> flag{*this, "flag"};
  NetworkVariable<int32_t> count{*this, "count"};
  NetworkVariable<float> speed{*this, "speed"};
  NetworkVariable<Vec3> direction{*this, "direction"};
  NetworkVariable<FixedString32> playerName{*this, "playerName"};
  NetworkVariable<FixedString512> message{*this, "message"};
  NetworkVariable<int32_t> score{*this, "score", 0, {.write = NetworkWritePermission::Server}};
  NetworkVariable<int32_t> secret{
      *this, "secret", 0, {.read = NetworkReadPermission::Owner, .write = NetworkWritePermission::Server}};

  struct Call {
    uint64_t sender;
    uint64_t player;
    int32_t bike;
    int32_t point;
  };
  ServerCall<uint64_t, int32_t, int32_t> SpawnPlayer;
  std::vector<Call> calls;

  std::vector<std::pair<bool, bool>> flagChanges;
  std::vector<std::pair<int32_t, int32_t>> countChanges;
  std::vector<std::pair<float, float>> speedChanges;
  std::vector<std::pair<Vec3, Vec3>> directionChanges;
  std::vector<std::pair<FixedString32, FixedString32>> nameChanges;
  std::vector<std::pair<FixedString512, FixedString512>> messageChanges;
  std::vector<std::pair<int32_t, int32_t>> scoreChanges;
  size_t totalChanges() const;

  // What the component saw when it awoke and started.
  bool spawnedAtAwake = false;
  bool spawnedAtStart = false;
  bool ownerAtStart = false;
  uint64_t ownerIdAtStart = UINT64_MAX;
  int networkSpawns = 0;
  int networkDespawns = 0;
  // When set, the server call spawns this template for the given player.
  std::string spawnTemplate;

  void OnNetworkSpawn() override { ++networkSpawns; }
  void OnNetworkDespawn() override { ++networkDespawns; }

 protected:
  void Awake() override { spawnedAtAwake = IsSpawned(); }
  void Start() override;
};

// Registers the test templates: "Player" (NetworkObject, Probe,
// NetworkTransform), "Bike" (the same, a separate template) and "Nested"
// (NetworkObject and NetworkTransform on the root, a Probe on a grandchild).
void registerTemplates(World& world);

struct Peer {
  std::vector<std::string> events;  // the manager's events in order, e.g. "connected 1"; outlives the World
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;
  NetworkTransport* transport = nullptr;
  bool lossy = false;  // its sessions lose every unreliable packet they send

  // Probes of the spawned objects on this peer.
  std::vector<Probe*> probes() const;
  Probe* probeOwnedBy(uint64_t clientId) const;
  Probe* probeOf(uint64_t objectId) const;
};

// Wraps the UDP driver and loses every unreliable packet this peer sends.
class LossyDriver : public TransportDriver {
 public:
  explicit LossyDriver(std::unique_ptr<TransportDriver> inner) : inner_(std::move(inner)) {}
  bool startServer(std::string& error) override { return inner_->startServer(error); }
  bool startClient(std::string& error) override { return inner_->startClient(error); }
  void poll(std::vector<TransportEvent>& events) override { inner_->poll(events); }
  bool send(PeerId peer, Delivery delivery, std::span<const uint8_t> packet) override {
    return delivery == Delivery::UnreliableSequenced || inner_->send(peer, delivery, packet);
  }
  void flush() override { inner_->flush(); }
  void disconnect(PeerId peer) override { inner_->disconnect(peer); }
  void close() override { inner_->close(); }
  uint16_t localPort() const override { return inner_->localPort(); }

 private:
  std::unique_ptr<TransportDriver> inner_;
};

// A State message of one object's values, and of one object's whole pose.
wire::Message valuesOf(uint64_t objectId, uint32_t stamp, std::vector<wire::ValueEntry> values);
wire::Message poseOf(uint64_t objectId, uint32_t behaviour, uint32_t stamp, Vec3 position);

class LoopbackSession {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit LoopbackSession(NetworkConfig config = defaultConfig());
  static NetworkConfig defaultConfig();

  // A new World with a network manager on its own object ("Network") and templates.
  Peer& addPeer();
  Peer& peer(size_t index) { return *peers_.at(index); }
  bool startHost(Peer& peer);
  bool startClient(Peer& peer);
  uint16_t hostPort() const { return port_; }

  // Extra stepping work each frame (raw peers).
  void onStep(std::function<void()> work) { extra_.push_back(std::move(work)); }
  void step(int frames = 1, double dt = kFrame);
  // Steps until `done` holds; false after maxFrames.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600, double dt = kFrame);

  // A host and `clients` clients, all connected; `prepare` runs on each peer before it starts.
  void startAll(size_t clients, const std::function<void(Peer&)>& prepare = {});

 private:
  NetworkConfig config_;
  std::vector<std::unique_ptr<Peer>> peers_;
  std::vector<std::function<void()>> extra_;
  uint16_t port_ = 0;
};

// A connection that speaks the wire protocol by hand, to send what a real
// client never would.
class RawPeer {
 public:
  // Connects to the host; says hello once connected when `hello`.
  RawPeer(uint16_t port, bool hello = true);
  void poll();
  bool connected() const { return connected_; }
  bool disconnected() const { return disconnected_; }
  void send(const std::vector<uint8_t>& packet, Delivery delivery = Delivery::ReliableOrdered);
  void send(const std::vector<wire::Message>& messages, Delivery delivery = Delivery::ReliableOrdered);
  // Every message received so far.
  const std::vector<wire::Message>& received() const { return received_; }
  uint64_t clientId() const { return clientId_; }
  bool welcomed() const { return welcomed_; }

 private:
  EnetDriver driver_;
  bool hello_;
  PeerId server_ = 0;
  bool connected_ = false;
  bool disconnected_ = false;
  bool welcomed_ = false;
  uint64_t clientId_ = 0;
  std::vector<wire::Message> received_;
};

}  // namespace nettest
