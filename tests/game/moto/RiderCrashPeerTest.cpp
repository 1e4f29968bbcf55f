// A host World riding its own bike and a second World joined to it over
// loopback UDP: a crash on the owner lays a ragdoll on every peer, and the
// respawn puts the rider back everywhere.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/ChaseCamera.h"
#include "content/GameContent.h"
#include "content/moto/MotoTemplates.h"
#include "content/rider/RespawnButton.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoAnimController.h"
#include "game/moto/MotoRagdoll.h"
#include "game/moto/Respawn.h"
#include "game/onfoot/MotoCamera.h"
#include "tests/game/moto/HostedBike.h"

namespace {

using namespace engine;
using Ridcore::ControladorDaMoto;
using Ridcore::MotoAnimController;
using Ridcore::MotoRagdoll;
namespace Moto = Ridcore::MotoTemplates;

// One peer: the game's content, a ground, the riding camera, the HUD's
// respawn button and a network manager that spawns street bikes.
struct Peer {
  // Owns everything the two raw pointers below refer to; they are valid as long as this World
  // lives.
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;
  GameObject* respawnButton = nullptr;

  // The order matters: content is registered before anything is built from it, and the canvas must
  // exist before the button that hangs under it.
  Peer() {
    Ridcore::RegisterGameContent(*world, {});
    Ridcore::testing::AddFlatGround(*world, 400);
    Ridcore::ChaseCamera::Build(*world);
    Canvas& hud = Ridcore::FrontDoorUi::MakeCanvas(*world, "HUD");
    Ridcore::RespawnButton::Build(*world, hud.transform());
    respawnButton = &hud.transform().Find(Ridcore::RespawnButton::kButton)->gameObject();
    manager = &Ridcore::testing::AddBikeNetwork(*world);
  }

  // Looked up afresh on each call, which is unambiguous while a World holds one bike. crash()
  // dereferences the result, so the bike must have spawned.
  ControladorDaMoto* bike() const { return world->FindObjectOfType<ControladorDaMoto>(); }
  MotoRagdoll* crash() const { return bike()->GetComponent<MotoRagdoll>(); }
  std::vector<GameObject*> ragdolls() const { return world->FindGameObjectsWithTag(Ridcore::Tags::kRagdoll); }
  Ridcore::MotoCamera& chase() const { return *world->FindObjectOfType<Ridcore::MotoCamera>(); }
  NetworkTransport& transport() const { return *manager->gameObject().GetComponent<NetworkTransport>(); }
};

class RiderCrashPeerTest : public ::testing::Test {
 protected:
  // The helper gets step as a callback because joining needs both Worlds to keep running. A failed
  // assertion here makes gtest skip the test body.
  void SetUp() override {
    ASSERT_TRUE(Ridcore::testing::HostBikeAndJoin(*host.world, *host.manager, *client.world, *client.manager,
                                                  [this](int frames) { step(frames); }));
  }

  // Both Worlds advance in lockstep, host first, so neither runs ahead while messages travel.
  // seconds_ counts simulated time, not wall time.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      host.world->step(kFrame);
      client.world->step(kFrame);
      seconds_ += kFrame;
    }
  }
  // The condition is tested before the first frame, so one that already holds costs no step, and
  // once more after the last. The default of 600 frames is 12 s of simulated time.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) step();
    return done();
  }
  // Stands the host's bike on its tail: a pitch past the limit, at rest.
  void flip() {
    // The lift gives the upright bike room above the ground, and it is relative, so repeated calls
    // add up. Clearing both velocities leaves the pitch as the sole cause of a crash.
    Transform& t = host.bike()->transform();
    t.SetPositionAndRotation(t.position() + Vec3{0, 1.2f, 0}, math::Euler(-89, 0, 0));
    host.bike()->rb->setVelocity({0, 0, 0});
    host.bike()->rb->setAngularVelocity({0, 0, 0});
  }
  // The owner's flag and its replicated copy: true once the fall has also crossed the network.
  bool bothFallen() { return host.crash()->dislodged.value() && client.crash()->dislodged.value(); }

  static constexpr double kFrame = 0.02;
  Peer host;
  Peer client;
  double seconds_ = 0;
};

// A head-on hit of a wall at speed, and a bike stood on its tail.
enum class Crash { kWall, kFlip };

// The shared fixture is a plain test fixture; WithParamInterface adds the parameter here, so the
// TEST_F cases can go on using it without one.
class RiderCrashKinds : public RiderCrashPeerTest, public ::testing::WithParamInterface<Crash> {};

TEST_P(RiderCrashKinds, EveryPeerLaysItsOwnRagdollAndTheOwnersCameraFollowsIt) {
  if (GetParam() == Crash::kWall) {
    // The wall stands in the host's World alone, so the client can learn of this crash only
    // through the network.
    GameObject& wall = host.world->CreateGameObject("Muro");
    wall.transform().setPosition({0, 1, 14});
    wall.AddComponent<BoxCollider>().setSize({20, 2, 1});
    // The wall is 1 thick, so its near face is at z = 14 - 0.5 = 13.5. From z = 0 at 16 units per
    // second that takes about 0.85 s, or 43 frames, well inside the 200 allowed below.
    host.bike()->rb->setVelocity({0, 0, 16});
  } else {
    flip();
  }
  ASSERT_TRUE(stepUntil([&] { return bothFallen(); }, 200));
  step(3);
  for (Peer* peer : {&host, &client}) {
    ASSERT_EQ(peer->ragdolls().size(), 1u) << (peer == &host ? "host" : "client");
    GameObject* ragdoll = peer->crash()->instantiatedRagdoll.get();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll, peer->ragdolls().front()) << "each peer's own, never networked";
    EXPECT_EQ(ragdoll->GetComponent<NetworkObject>(), nullptr);
    auto* rider = peer->bike()->GetComponentInChildren<MotoAnimController>(true);
    EXPECT_FALSE(rider->characterGeometry->activeSelf()) << "the rider on the bike is hidden";
    EXPECT_FALSE(rider->helmet->activeInHierarchy());
  }
  // With the 3 frames above this makes 18 x 0.02 = 0.36 s since both peers were seen down, enough
  // to pass that delay on the client too.
  step(15);  // the controller switches off 0.25 s after the fall
  for (Peer* peer : {&host, &client}) {
    EXPECT_FALSE(peer->bike()->enabled());
    EXPECT_EQ(peer->bike()->rb->centerOfMass(), peer->bike()->GetComponent<BoxCollider>()->center())
        << "the fallen bike rests on its body";
  }
  Transform* hips = host.crash()->instantiatedRagdoll->transform().Find(Ridcore::Tags::kHipsBoneName);
  EXPECT_EQ(host.chase().target.get(), hips) << "the owner's camera follows the ragdoll";
  EXPECT_EQ(client.chase().target.get(), nullptr) << "no bike of the client's own: its camera is not moved";
  EXPECT_TRUE(host.respawnButton->activeSelf()) << "the local rider is down";
  EXPECT_FALSE(client.respawnButton->activeSelf()) << "another rider's fall never shows the button";
}

// The last argument names the cases Wall and Flip in the test output instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Crashes, RiderCrashKinds, ::testing::Values(Crash::kWall, Crash::kFlip),
                         [](const auto& info) { return info.param == Crash::kWall ? "Wall" : "Flip"; });

TEST_F(RiderCrashPeerTest, TheRespawnButtonClearsTheFallEverywhereAndTheDetectorSleepsFiveSeconds) {
  flip();
  ASSERT_TRUE(stepUntil([&] { return bothFallen(); }, 200));
  // These 0.4 s let the controller switch off first, so the respawn really has to switch it back
  // on.
  step(20);
  ASSERT_TRUE(host.respawnButton->activeSelf());

  host.respawnButton->GetComponent<Ridcore::Respawn>()->RespawnPlayer();
  // The owner clears first and the client follows over the network, so waiting on the client
  // covers both.
  ASSERT_TRUE(stepUntil([&] { return !client.crash()->dislodged.value(); }, 200));
  step(20);
  for (Peer* peer : {&host, &client}) {
    EXPECT_TRUE(peer->ragdolls().empty());
    EXPECT_TRUE(peer->bike()->enabled()) << "the controller is back on";
    // The fall had moved the centre of mass to the body collider's centre; recovery must restore
    // the riding offset or the bike would handle differently.
    EXPECT_EQ(peer->bike()->rb->centerOfMass(), peer->bike()->centerOfMassOffset);
    auto* rider = peer->bike()->GetComponentInChildren<MotoAnimController>(true);
    EXPECT_TRUE(rider->characterGeometry->activeSelf());
    EXPECT_TRUE(rider->helmet->activeInHierarchy());
  }
  EXPECT_FALSE(host.respawnButton->activeSelf());
  EXPECT_EQ(host.chase().target.get(), &host.bike()->transform()) << "back on the bike";

  // Stood on its tail again at once: no crash for 5 s after the recovery.
  const double recovered = seconds_ - 20 * kFrame;
  flip();
  // recovered is the moment the client was seen to be up, slightly after the owner's own recovery,
  // so the owner's 5 s end a little earlier on this clock. Stopping at 4.8 leaves 0.2 s, or 10
  // frames, for that gap.
  while (seconds_ < recovered + 4.8) {
    step();
    if (host.bike()->transform().eulerAngles().x > -80) flip();  // keep it on its tail
    ASSERT_FALSE(host.crash()->dislodged.value()) << "at " << seconds_ - recovered << " s";
  }
  flip();
  // Fifty frames are 1 s, reaching from about 4.8 s to 5.8 s, so the detector has to wake inside
  // that window.
  EXPECT_TRUE(stepUntil([&] { return bothFallen(); }, 50)) << "detection is back after 5 s";
}

TEST_F(RiderCrashPeerTest, TheGetUpKeyOnTheOwnerClearsTheFallAndOnAnotherPeerDoesNothing) {
  flip();
  ASSERT_TRUE(stepUntil([&] { return bothFallen(); }, 200));
  step(5);
  // Each World has its own input, so this press reaches the client's copy of the bike and not the
  // owner's.
  InputDriver(*client.world).keyDown(KeyCode::R);
  // Ten frames give a wrongly accepted key time to travel to the host and show up there.
  step(10);
  EXPECT_TRUE(host.crash()->dislodged.value());
  EXPECT_EQ(client.ragdolls().size(), 1u);

  InputDriver(*host.world).keyDown(KeyCode::R);
  // The client's flag is the last to change, so the fall is over on both peers once this wait
  // succeeds.
  ASSERT_TRUE(stepUntil([&] { return !client.crash()->dislodged.value(); }, 200));
  step(3);
  EXPECT_FALSE(host.crash()->dislodged.value());
  EXPECT_TRUE(client.ragdolls().empty());
  EXPECT_TRUE(host.ragdolls().empty());
  EXPECT_FALSE(host.respawnButton->activeSelf()) << "hidden without a click";
}

TEST_F(RiderCrashPeerTest, AnotherPeersRiderGetsTheCoarseSpeedCue) {
  // Reads the same animator parameter in either World, so the owner's value and the copy's can be
  // compared directly.
  auto speedOn = [](Peer& peer) {
    auto* rider = peer.bike()->GetComponentInChildren<MotoAnimController>(true);
    return rider->GetComponent<Animator>()->GetFloat(MotoAnimController::kSpeed);
  };
  step(5);
  EXPECT_EQ(speedOn(client), 0);
  InputDriver(*host.world).keyDown(KeyCode::UpArrow);
  // The wait ends on any value other than 0, not on 4, so a wrong cue fails the next check instead
  // of timing out here.
  ASSERT_TRUE(stepUntil([&] { return speedOn(client) != 0; }, 300));
  EXPECT_EQ(speedOn(client), 4) << "only 0 or 4 on the other peers";
  EXPECT_GT(speedOn(host), 3) << "the owner's own signed speed";
  // A real speed will hardly ever be exactly 4, so that value on the owner would mean it was given
  // the coarse cue.
  EXPECT_NE(speedOn(host), 4);
}

}  // namespace
