// Traffic and server cost of synchronised objects, over loopback UDP with a
// host and client Worlds in one process.
//
// BM_BytesPerSyncedObject: objects that move and change a float every frame
// at 60 frames per second (30 Hz ticks); reports what the host sends per
// second for each object and each client receiving it.
// BM_ServerTick: 64 client-owned objects spread over 8 clients, all moving;
// the time is the host's frame (receive, relay, send) at one tick per frame.
// BM_BikeSession8: eight riders (the host's and seven clients'), each moving
// at 15 m/s on a wide circle in a city-sized area and leaning (one float
// that changes every tick); reports the bytes the host sends per moving
// bike per tick to each client that shows it, beside the 16-byte floor
// (three floats of position, a smallest-three rotation in four bytes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkTransport.h"
#include "engine/net/NetworkVariable.h"

using namespace engine;

namespace {

// Moves on a circle and publishes a speed cue, on its owner only.
class Mover : public NetworkBehaviour {
 public:
  explicit Mover(GameObject& owner) : NetworkBehaviour(owner) {}
  NetworkVariable<float> speed{*this, "speed"};
  NetworkVariable<bool> lights{*this, "lights"};

 protected:
  void Update() override {
    if (!IsOwner()) return;
    const float t = static_cast<float>(world().time().time()) + phase_;
    transform().SetPositionAndRotation(Vec3(std::cos(t) * 10, 0, std::sin(t) * 10), math::Euler(0, t * 57.3f, 0));
    speed.setValue(std::sin(t));
  }

 private:
  float phase_ = static_cast<float>(instanceId() % 7);
};

// A bike stand-in: rides a 120 m circle around a point far from the origin and leans into it.
class Rider : public NetworkBehaviour {
 public:
  explicit Rider(GameObject& owner) : NetworkBehaviour(owner) {}
  NetworkVariable<float> lean{*this, "lean"};

 protected:
  void Update() override {
    if (!IsOwner()) return;
    const float t = static_cast<float>(world().time().time()) * 0.125f + phase_;
    const Vec3 centre(420, 3, -260);
    transform().SetPositionAndRotation(centre + Vec3(std::cos(t) * 120, std::sin(t * 3) * 0.4f, std::sin(t) * 120),
                                       math::Euler(std::sin(t * 5) * 3, -t * 57.3f, 20 + std::sin(t * 2) * 5));
    lean.setValue(20 + std::sin(t * 2) * 5);
  }

 private:
  float phase_ = static_cast<float>(instanceId() % 8) * 0.7f;
};

struct Node {
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;
  NetworkTransport* transport = nullptr;
};

class Bench {
 public:
  explicit Bench(size_t clients) {
    for (size_t i = 0; i <= clients; ++i) nodes_.push_back(make());
    host().transport->SetConnectionData("127.0.0.1", 0);
    if (!host().manager->StartHost()) throw std::runtime_error("host");
    const uint16_t port = host().manager->driver()->localPort();
    for (size_t i = 1; i <= clients; ++i) {
      nodes_[i].transport->SetConnectionData("127.0.0.1", port);
      nodes_[i].manager->StartClient();
    }
    for (int frame = 0; frame < 600 && host().manager->ConnectedClientsIds().size() != clients + 1; ++frame) step();
    if (host().manager->ConnectedClientsIds().size() != clients + 1) throw std::runtime_error("clients");
  }

  Node& host() { return nodes_[0]; }
  size_t clients() const { return nodes_.size() - 1; }

  // Spawns `count` movers, owned round-robin by `owners` (0 = the host).
  void spawn(size_t count, const std::vector<uint64_t>& owners, const char* templateName = "Mover") {
    World& w = *host().world;
    for (size_t i = 0; i < count; ++i) {
      w.Instantiate(templateName, Vec3(0), math::kIdentity)->GetComponent<NetworkObject>()->SpawnAsPlayerObject(owners[i % owners.size()]);
    }
    for (int frame = 0; frame < 60; ++frame) step();
  }

  void step(double dt = 1.0 / 60.0) {
    for (Node& n : nodes_) n.world->step(dt);
  }
  // Steps every World; returns the seconds the host's step took.
  double stepTimingHost(double dt) {
    const auto start = std::chrono::steady_clock::now();
    host().world->step(dt);
    const auto end = std::chrono::steady_clock::now();
    for (size_t i = 1; i < nodes_.size(); ++i) nodes_[i].world->step(dt);
    return std::chrono::duration<double>(end - start).count();
  }

 private:
  static Node make() {
    Node n;
    World& w = *n.world;
    w.templates().add("Mover", [](World& world) -> GameObject& {
      GameObject& root = world.CreateGameObject("Mover");
      root.AddComponent<NetworkObject>();
      root.AddComponent<Mover>();
      root.AddComponent<NetworkTransform>();
      return root;
    });
    w.templates().add("Rider", [](World& world) -> GameObject& {
      GameObject& root = world.CreateGameObject("Rider");
      root.AddComponent<NetworkObject>();
      root.AddComponent<Rider>();
      root.AddComponent<NetworkTransform>();
      return root;
    });
    GameObject& go = w.CreateGameObject("Network");
    n.transport = &go.AddComponent<NetworkTransport>();
    n.manager = &go.AddComponent<NetworkManager>();
    n.manager->AddNetworkTemplate("Mover");
    n.manager->AddNetworkTemplate("Rider");
    return n;
  }

  std::vector<Node> nodes_;
};

void BM_BytesPerSyncedObject(benchmark::State& state) {
  const size_t objects = static_cast<size_t>(state.range(0));
  Bench bench(2);
  bench.spawn(objects, {0});
  const NetworkStats before = bench.host().manager->stats();
  double seconds = 0;
  for (auto _ : state) {
    bench.step();
    seconds += 1.0 / 60.0;
  }
  const NetworkStats& after = bench.host().manager->stats();
  const double bytes = static_cast<double>(after.bytesSent - before.bytesSent);
  state.counters["bytes_per_s_per_object"] = bytes / seconds / double(objects) / double(bench.clients());
  state.counters["host_bytes_out_per_s"] = bytes / seconds;
}
BENCHMARK(BM_BytesPerSyncedObject)->Arg(1)->Arg(64)->Iterations(600);

void BM_ServerTick(benchmark::State& state) {
  Bench bench(8);
  bench.spawn(64, {1, 2, 3, 4, 5, 6, 7, 8});
  const NetworkStats before = bench.host().manager->stats();
  int frames = 0;
  for (auto _ : state) {
    state.SetIterationTime(bench.stepTimingHost(1.0 / 30.0));  // one tick per frame
    ++frames;
  }
  const NetworkStats& after = bench.host().manager->stats();
  state.counters["host_packets_in_per_tick"] = double(after.packetsReceived - before.packetsReceived) / frames;
  state.counters["host_bytes_out_per_tick"] = double(after.bytesSent - before.bytesSent) / frames;
}
BENCHMARK(BM_ServerTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_BikeSession8(benchmark::State& state) {
  Bench bench(7);
  bench.spawn(8, {0, 1, 2, 3, 4, 5, 6, 7}, "Rider");
  const NetworkStats before = bench.host().manager->stats();
  const uint32_t firstTick = bench.host().manager->currentTick();
  for (auto _ : state) bench.step();
  const NetworkStats& after = bench.host().manager->stats();
  const double ticks = double(bench.host().manager->currentTick() - firstTick);
  // Each client is shown the seven bikes it does not ride.
  const double shown = double(bench.clients()) * 7;
  const double perBike = double(after.bytesSent - before.bytesSent) / ticks / shown;
  state.counters["bytes_per_bike_per_tick"] = perBike;
  state.counters["floor_bytes"] = 16;
  state.counters["ratio_to_floor"] = perBike / 16;
  state.counters["datagrams_per_client_per_tick"] =
      double(after.packetsSent - before.packetsSent) / ticks / double(bench.clients());
}
BENCHMARK(BM_BikeSession8)->Iterations(1200);

}  // namespace
