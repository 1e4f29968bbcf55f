// Spawning each client's bike through its own spawner, and pruning the
// owner-only parts of the copies other peers see: a host and a client as two
// Worlds over loopback UDP, with small stand-in bike templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransport.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"
#include "game/common/Tags.h"
#include "game/session/PlayerSpawner.h"
#include "game/session/RemoveComponents.h"

using namespace engine;
using Ridcore::PlayerSpawner;
using Ridcore::RemoveComponents;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// This name also tells the two kinds of spawned objects apart: Peer treats a spawned object with
// any other template name as a bike.
const char* const kSpawnerTemplate = "TestSpawner";
// The index in this list is the bike id that preferences and spawn requests carry: 0 means
// TestBikeA, 1 means TestBikeB, and 2 is the first id out of range.
const std::vector<std::string> kBikes{"TestBikeA", "TestBikeB"};

// Records, per World, the order in which the pruned parts died.
struct DeathLog {
  std::vector<std::string> names;
};

class OwnerOnlyPart : public Behaviour {
 public:
  OwnerOnlyPart(GameObject& owner, std::string label) : Behaviour(owner), label_(std::move(label)) {}

 protected:
  // The log lives in the World's statics, so the host and the client, which share one process,
  // each record only their own losses.
  void OnDestroy() override { world().statics<DeathLog>().names.push_back(label_); }

 private:
  std::string label_;
};

// A bike: two owner-only components and an owner-only child (listed in
// that order), and a child every peer keeps.
GameObject& BuildBike(World& world, const std::string& name) {
  GameObject& root = world.CreateGameObject(name);
  root.AddComponent<NetworkObject>();
  auto& first = root.AddComponent<OwnerOnlyPart>("controls");
  auto& second = root.AddComponent<OwnerOnlyPart>("hud");
  // The child carries a part of its own so that its removal leaves "child" in the death log.
  GameObject& ownerChild = world.CreateGameObject("OwnerChild", &root.transform());
  ownerChild.AddComponent<OwnerOnlyPart>("child");
  world.CreateGameObject("Body", &root.transform());
  auto& prune = root.AddComponent<RemoveComponents>();
  // Listed against the order of attachment (second before first), so that a log reading "hud",
  // "controls" proves the list was followed and not the order in which the parts were added.
  prune.components = {Handle<Component>(&second), Handle<Component>(&first)};
  prune.objects = {Handle<GameObject>(&ownerChild)};
  return root;
}

void RegisterTemplates(World& world) {
  world.templates().add(kSpawnerTemplate, [](World& w) -> GameObject& {
    GameObject& root = w.CreateGameObject(kSpawnerTemplate);
    root.AddComponent<NetworkObject>();
    root.AddComponent<PlayerSpawner>().prefabs = kBikes;
    return root;
  });
  for (const std::string& bike : kBikes) {
    // The name is captured by value, so the stored builder keeps its own copy after the loop has
    // ended.
    world.templates().add(bike, [bike](World& w) -> GameObject& { return BuildBike(w, bike); });
  }
}

// One side of the session. The World owns the manager and transport components; the raw pointers
// here are null until addPeer fills them and must not be used once the World is gone.
struct Peer {
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;
  NetworkTransport* transport = nullptr;

  // The bike (player object) of `client` on this peer, once it is there.
  NetworkObject* bikeOf(uint64_t client) const {
    // Returns null while the bike has not arrived, which lets startSession poll it frame by frame.
    for (NetworkObject* o : manager->spawnedObjects()) {
      if (o->OwnerClientId() == client && o->templateName() != kSpawnerTemplate) return o;
    }
    return nullptr;
  }
  size_t bikeCount() const {
    size_t n = 0;
    // The comparison adds 1 for a bike and 0 for a spawner.
    for (NetworkObject* o : manager->spawnedObjects()) n += o->templateName() != kSpawnerTemplate;
    return n;
  }
  PlayerSpawner& ownSpawner() const {
    for (NetworkObject* o : manager->spawnedObjects()) {
      // A peer also holds copies of other clients' spawners, so the template name alone is not
      // enough and ownership decides.
      if (o->IsOwner() && o->templateName() == kSpawnerTemplate) return *o->GetComponent<PlayerSpawner>();
    }
    throw std::runtime_error("no own spawner");
  }
};

// Runs the peers of one session in a single thread. The host is added first and the client second,
// which is what host() and client() index by. A test that wants other spawn points must change
// `points` before it adds peers, because addPeer builds them into each World.
class SpawnerTest : public ::testing::Test {
 protected:
  // Spawn points every peer's scene holds, in creation order.
  std::vector<Vec3> points{{10, 0, 0}, {20, 0, 5}, {30, 0, 10}};

  Peer& addPeer(int bikeId) {
    auto peer = std::make_unique<Peer>();
    World& w = *peer->world;
    w.log().addSink(peer->log);
    RegisterTemplates(w);
    for (size_t i = 0; i < points.size(); ++i) {
      GameObject& point = w.CreateGameObject("Spawn" + std::to_string(i));
      point.setTag(Ridcore::Tags::kSpawner);
      // Each point gets its own yaw (0, 90 and 180 degrees for the three defaults), so a bike that
      // took the position but not the rotation of its point is noticed.
      point.transform().SetPositionAndRotation(points[i], math::Euler(0, 90.0f * float(i), 0));
    }
    // A negative id leaves the preference unwritten, so the test sees what an unset value leads
    // to.
    if (bikeId >= 0) Prefs(w).SetInt(Ridcore::PrefKeys::kBikeId, bikeId);
    GameObject& network = w.CreateGameObject("Network");
    peer->transport = &network.AddComponent<NetworkTransport>();
    peer->manager = &network.AddComponent<NetworkManager>();
    peer->manager->config.playerTemplate = kSpawnerTemplate;
    peer->manager->AddNetworkTemplate(kSpawnerTemplate);
    for (const std::string& bike : kBikes) peer->manager->AddNetworkTemplate(bike);
    // Moving the pointer leaves the Peer itself where it is, so references returned earlier stay
    // valid when the vector grows.
    peers.push_back(std::move(peer));
    return *peers.back();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      for (auto& p : peers) p->world->step(kFrame);
    }
  }
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    // The condition is checked before each frame and once more after the loop, so it must be
    // harmless to repeat. The default of 600 frames is 10 seconds of game time.
    for (int i = 0; i < maxFrames && !done(); ++i) step();
    return done();
  }

  // A host (bike `hostBike`, -1 unset) and one client (bike `clientBike`),
  // each with its bike spawned on both peers.
  void startSession(int hostBike, int clientBike) {
    Peer& host = addPeer(hostBike);
    // Port 0 lets the system pick a free port. The client reads the chosen one from the host's
    // driver, so the host has to be started first.
    host.transport->SetConnectionData("127.0.0.1", 0);
    ASSERT_TRUE(host.manager->StartHost());
    Peer& client = addPeer(clientBike);
    client.transport->SetConnectionData("127.0.0.1", host.manager->driver()->localPort());
    ASSERT_TRUE(client.manager->StartClient());
    // The host is client 0 and the first to join is client 1. Waiting for both bikes on both peers
    // means four sightings in total.
    ASSERT_TRUE(stepUntil([&] {
      for (auto& p : peers) {
        if (!p->bikeOf(0) || !p->bikeOf(1)) return false;
      }
      return true;
    }));
    step(3);  // the bikes' components start
  }

  Peer& host() { return *peers.at(0); }
  Peer& client() { return *peers.at(1); }

  std::vector<std::unique_ptr<Peer>> peers;
};

TEST_F(SpawnerTest, EachClientRidesTheBikeItChoseAtASpawnPointAndOwnsIt) {
  startSession(/*hostBike=*/-1, /*clientBike=*/1);
  for (auto& p : peers) {
    const uint64_t self = p->manager->LocalClientId();
    for (uint64_t owner : {0u, 1u}) {
      NetworkObject* bike = p->bikeOf(owner);
      ASSERT_NE(bike, nullptr);
      EXPECT_EQ(bike->templateName(), owner == 0 ? "TestBikeA" : "TestBikeB") << "unset \"IdBike\" reads 0";
      EXPECT_TRUE(bike->IsPlayerObject());
      // The configured player template is the spawner, so this shows that the bike has taken over
      // the role of player object.
      EXPECT_EQ(p->manager->playerObject(owner), bike);
      EXPECT_EQ(bike->IsOwner(), owner == self);
      EXPECT_FALSE(bike->DestroyWithScene());
      // Exactly at one of the spawn points, turned like it.
      const Vec3 at = bike->transform().position();
      bool onAPoint = false;
      for (size_t i = 0; i < points.size(); ++i) {
        // Which point was chosen is left open; the bike only has to stand on one of them and match
        // that one's rotation.
        if (glm::distance(at, points[i]) < 1e-4f) {
          onAPoint = true;
          const Quat expected = math::Euler(0, 90.0f * float(i), 0);
          // A quaternion and its negative are the same rotation, hence the absolute value. A dot
          // product of 0.9999 allows about 1.6 degrees of difference.
          EXPECT_GT(std::abs(glm::dot(bike->transform().rotation(), expected)), 0.9999f);
        }
      }
      EXPECT_TRUE(onAPoint) << "bike at " << at.x << ", " << at.y << ", " << at.z;
    }
    // Every spawner start (own and other copies) refreshed the World's list.
    EXPECT_EQ(PlayerSpawner::spawners(*p->world).size(), points.size());
    EXPECT_EQ(p->bikeCount(), 2u) << "only the owned spawners ask";
  }
}

TEST_F(SpawnerTest, WithOneSpawnPointEveryBikeStartsThere) {
  // Set before the session starts, and away from the origin, so a bike left at the default
  // position would fail.
  points = {{-4, 0, 7}};
  startSession(0, 0);
  for (auto& p : peers) {
    EXPECT_LT(glm::distance(p->bikeOf(0)->transform().position(), points[0]), 1e-4f);
    EXPECT_LT(glm::distance(p->bikeOf(1)->transform().position(), points[0]), 1e-4f);
  }
}

TEST_F(SpawnerTest, TheCopiesOfOtherPeersLoseTheOwnerOnlyPartsInListOrder) {
  startSession(0, 1);
  for (auto& p : peers) {
    const uint64_t self = p->manager->LocalClientId();
    for (uint64_t owner : {0u, 1u}) {
      GameObject& bike = p->bikeOf(owner)->gameObject();
      const bool own = owner == self;
      // On the host, bike 0 keeps both root parts and bike 1 has none; on the client it is the
      // reverse. The third part sits on OwnerChild and does not count here.
      EXPECT_EQ(bike.GetComponents<OwnerOnlyPart>().size(), own ? 2u : 0u) << "peer " << self << " bike " << owner;
      EXPECT_EQ(bike.transform().Find("OwnerChild") != nullptr, own);
      EXPECT_NE(bike.transform().Find("Body"), nullptr) << "unlisted parts stay";
    }
    // Components in list order, then the objects.
    EXPECT_EQ(p->world->statics<DeathLog>().names, (std::vector<std::string>{"hud", "controls", "child"}));
  }
}

TEST_F(SpawnerTest, AnObjectThatIsNotNetworkSpawnedKeepsEverything) {
  // This World has no NetworkManager, so the bike's NetworkObject is never spawned and there is no
  // owner to compare with.
  World world;
  RegisterTemplates(world);
  GameObject* bike = world.Instantiate("TestBikeA", Vec3(0), math::kIdentity);
  world.step(kFrame);
  world.step(kFrame);
  EXPECT_EQ(bike->GetComponents<OwnerOnlyPart>().size(), 2u);
  EXPECT_TRUE(world.statics<DeathLog>().names.empty());
}

// One bad request and the warning it must cause. The name becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct Refusal {
  const char* name;
  bool otherPlayer;  // name the host (client 0) as the bike's owner
  int32_t bike;
  int32_t point;
  const char* warning;
};

class SpawnerRefusalTest : public SpawnerTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SpawnerRefusalTest, TheServerRefusesAndSpawnsNothing) {
  const Refusal& r = GetParam();
  startSession(0, 0);
  PlayerSpawner& spawner = client().ownSpawner();
  // The request is made directly on the client's spawner, while the warning is awaited in the
  // host's log, so it is the server's check that is tested.
  spawner.SpawnPlayer(r.otherPlayer ? 0 : spawner.OwnerClientId(), r.bike, r.point);
  ASSERT_TRUE(stepUntil([&] { return host().log->contains(r.warning, LogLevel::Warning); }, 120));
  EXPECT_TRUE(host().log->contains("SpawnPlayer refused: ", LogLevel::Warning));
  // Ten more frames give a wrongly accepted bike time to appear on either peer; the two counted
  // below are those from startSession.
  step(10);
  for (auto& p : peers) EXPECT_EQ(p->bikeCount(), 2u);
}

// The client already has its bike when these requests are made, yet the first five rows expect the
// message about their own bad value. Only the last row, with a valid owner, bike and point, is
// expected to report the second bike. The ids 2 and 3 are the first ones past the ends of their
// lists.
INSTANTIATE_TEST_SUITE_P(
    Requests, SpawnerRefusalTest,
    ::testing::Values(Refusal{"AnotherClientsBike", true, 0, 0, "client 1 asked for a bike owned by client 0"},
                      Refusal{"BikeBeyondTheList", false, 2, 0, "bike 2 is not one of the 2 bike templates"},
                      Refusal{"NegativeBike", false, -1, 0, "bike -1 is not one of the 2 bike templates"},
                      Refusal{"PointBeyondTheList", false, 0, 3, "spawn point 3 is not one of the 3 spawn points"},
                      Refusal{"NegativePoint", false, 0, -5, "spawn point -5 is not one of the 3 spawn points"},
                      Refusal{"SecondBikeFromOneSpawner", false, 1, 1, "client 1 already got its bike"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, WithoutSpawnPointsNoBikeIsRequested) {
  points.clear();
  Peer& host = addPeer(0);
  host.transport->SetConnectionData("127.0.0.1", 0);
  ASSERT_TRUE(host.manager->StartHost());
  // With no bike to replace it, the player object awaited here is the spawner. The frames that
  // follow let it start and log its warning.
  ASSERT_TRUE(stepUntil([&] { return host.manager->playerObject(0) != nullptr; }));
  step(5);
  EXPECT_EQ(host.bikeCount(), 0u);
  EXPECT_TRUE(host.log->contains("no spawn point tagged \"Spawner\"", LogLevel::Warning));
}

}  // namespace
