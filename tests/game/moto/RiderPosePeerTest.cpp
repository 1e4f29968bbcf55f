// The rider's pose and tricks on a host World's bike and on its copy in a
// second World joined over loopback UDP.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/GameContent.h"
#include "content/moto/MotoTemplates.h"
#include "content/rider/RiderModel.h"
#include "content/rider/RiderPose.h"
#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/common/HoldStill.h"
#include "game/moto/ControladorCelular.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/HandController.h"
#include "game/moto/Manobra.h"
#include "game/moto/ManobrasController.h"
#include "game/moto/MotoProceduralIKHandler.h"
#include "game/moto/MotoRagdoll.h"
#include "tests/game/moto/HostedBike.h"

namespace {

using namespace engine;
using Ridcore::ControladorDaMoto;
using Ridcore::HandController;
using Ridcore::Manobra;
using Ridcore::ManobrasController;
using Ridcore::MotoProceduralIKHandler;
namespace Moto = Ridcore::MotoTemplates;
namespace Pose = Ridcore::RiderPose;

struct Peer {
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;

  Peer() {
    world->log().addSink(log);
    Ridcore::RegisterGameContent(*world, {});
    Ridcore::testing::AddFlatGround(*world, 200);
    manager = &Ridcore::testing::AddBikeNetwork(*world);
  }

  ControladorDaMoto& bike() const { return *world->FindObjectOfType<ControladorDaMoto>(); }
  MotoProceduralIKHandler& pose() const { return *bike().GetComponentInChildren<MotoProceduralIKHandler>(true); }
  ManobrasController& tricks() const { return *bike().GetComponent<ManobrasController>(); }
  Manobra& trick(int index) const { return *tricks().trick(index); }
  Transform& part(const char* name) const { return *bike().transform().FindDeep(name); }
  HandController& leftHand() const { return *part(Pose::kLeftHand).gameObject().GetComponent<HandController>(); }
  NetworkTransport& transport() const { return *manager->gameObject().GetComponent<NetworkTransport>(); }
};

class RiderPosePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Ridcore::testing::HostBikeAndJoin(*host.world, *host.manager, *client.world, *client.manager,
                                                  [this](int frames) { step(frames); }));
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      host.world->step(kFrame);
      client.world->step(kFrame);
    }
  }
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) step();
    return done();
  }

  // Holds the host's bike still in this pose (its copy follows it).
  void holdHostBike(const Vec3& position, const Quat& rotation) {
    Rigidbody& body = *host.bike().GetComponent<Rigidbody>();
    Ridcore::HoldStill::hold(body, Ridcore::HoldStill::kParking);
    host.bike().transform().SetPositionAndRotation(position, rotation);
  }

  static void press(const Peer& peer, const char* button) {
    peer.part(button).gameObject().GetComponent<Button>()->onClick().Invoke();
  }

  static constexpr double kFrame = 0.02;
  Peer host;
  Peer client;
};

// Sideways lean 30, lean axis 0.8, forward lean 10, the bike 10 degrees nose
// down: the owner poses from its own state, the copy from the replicated
// values, with the five factors that differ between them.
TEST_F(RiderPosePeerTest, ChestHipsAndHeadLeanWithTheBikeOnTheOwnerAndOnTheCopy) {
  holdHostBike({0, 2, 0}, math::Euler(10, 0, 0));
  // The lean inputs stay as written below.
  host.bike().setEnabled(false);
  host.bike().GetComponent<Ridcore::ControladorCelular>()->setEnabled(false);
  MotoProceduralIKHandler& owner = host.pose();
  owner.leanSidewaysAngle.setValue(30);
  owner.leanFowardAngle.setValue(10);
  host.bike().customLeanAxis.setValue(0.8f);
  MotoProceduralIKHandler& copy = client.pose();
  ASSERT_TRUE(stepUntil([&] {
    return copy.leanSidewaysAngle.value() == 30 && std::abs(copy.turnAngleXNV.value() - 10) < 0.1f &&
           std::abs(math::SignedAngle180(client.bike().transform().eulerAngles().x) - 10) < 0.1f;
  }));
  step(2);

  EXPECT_NEAR(owner.turnAngleX, 10, 0.1f);
  struct Row {
    const char* peer;
    MotoProceduralIKHandler* pose;
    float aimRoll, chestPitch, chestYaw, hipShift;
  };
  const float yawBase = -0.1f * 0.8f;
  for (const Row& r : {Row{"owner", &owner, 15, 5, yawBase - 30, -0.25f * 0.8f},
                       Row{"copy", &copy, 30, 10, yawBase + 30, 0.01f * 0.8f}}) {
    SCOPED_TRACE(r.peer);
    MotoProceduralIKHandler& p = *r.pose;
    const Transform& chest = p.chestIKTarget->transform();
    EXPECT_NEAR(math::Angle(math::Normalized(chest.localPosition()), math::kUp), r.aimRoll, 0.2f);
    const Vec3 chestEuler = chest.eulerAngles();
    EXPECT_NEAR(math::DeltaAngle(chestEuler.x, p.initialChestRotationX + r.chestPitch), 0, 0.3f);
    EXPECT_NEAR(math::DeltaAngle(chestEuler.y, r.chestYaw), 0, 0.3f);
    EXPECT_NEAR(math::DeltaAngle(chestEuler.z, 0.5f * 0.8f + 30), 0, 0.3f);
    EXPECT_NEAR(p.hipIKTarget->transform().localPosition().x, p.hipOffset.x + r.hipShift, 1e-4f);
    const Quat rider = math::Euler(p.rotationOffset) * math::Euler(10, 0, 0) * math::Euler(0, 0, 10);
    EXPECT_LT(math::Angle(p.transform().localRotation(), rider), 0.2f);
    EXPECT_FLOAT_EQ(p.hipRange->weight(), 0);
  }
  // The head follows the speed on the owner only; the copy stays at the low bound.
  EXPECT_FLOAT_EQ(copy.headRange->weight(), copy.headIKRange.x);
  EXPECT_FLOAT_EQ(owner.chestRange->weight(), owner.chestIKRange.x);  // standing: pickUpSpeed 0
}

// Values from the network beyond their ranges are held to them on the copy.
TEST_F(RiderPosePeerTest, ReceivedPoseInputsBeyondTheirRangesAreHeldToThem) {
  holdHostBike({0, 2, 0}, math::kIdentity);
  host.bike().setEnabled(false);
  host.pose().leanSidewaysAngle.setValue(1000);
  host.pose().leanFowardAngle.setValue(-1000);
  host.pose().stuntModeBodyNV.setValue(7);
  MotoProceduralIKHandler& copy = client.pose();
  ASSERT_TRUE(stepUntil([&] { return copy.leanSidewaysAngle.value() == 1000; }));
  step(2);
  const float max = MotoProceduralIKHandler::kMaxLeanAngle;
  const Quat rider = math::Euler(copy.rotationOffset) * math::Euler(-max, 0, 0) * math::Euler(0, 0, max / 3);
  EXPECT_LT(math::Angle(copy.transform().localRotation(), rider), 0.2f);
}

// "Mão no chão" chosen on the owner's HUD: progress rises toward 1 on the
// owner and reaches the copy; on both the left grip leaves the bar for the
// ground beside the bike, the left hand opens and the procedural pose is off.
// "Sem manobra" (-1) brings everything back on both.
TEST_F(RiderPosePeerTest, ATrickChosenOnTheHudPosesBothPeersByItsReplicatedProgressWithItsHandPose) {
  Transform& hostGrip = host.part("PunhoEsquerdo");
  const Vec3 gripRest = hostGrip.localPosition();
  const Transform* bar = hostGrip.parent();
  HandController& hostHand = host.leftHand();
  const Quat fingerRest = hostHand.rotations.at(0);

  press(host, Pose::kHandDownButton);
  step();
  EXPECT_EQ(host.tricks().active.value(), 0);
  EXPECT_NEAR(host.trick(0).progress.value(), 0.2f, 0.01f);  // 1 - (1 - 0) x 0.8 after one frame
  ASSERT_TRUE(stepUntil([&] { return client.trick(0).progress.value() > 0.99f; }));
  step(2);

  for (const Peer* peer : {&host, &client}) {
    SCOPED_TRACE(peer == &host ? "owner" : "copy");
    EXPECT_EQ(peer->tricks().active.value(), 0);
    Transform& grip = peer->part("PunhoEsquerdo");
    EXPECT_EQ(grip.parent(), &peer->bike().transform());
    EXPECT_NEAR(grip.position().y, 0.04f, 0.01f);  // on the ground (top at 0), 4 cm above it
    EXPECT_LT(grip.position().x, -0.5f);           // beside the bike, on its left
    HandController& hand = peer->leftHand();
    EXPECT_TRUE(hand.isHandOpen);
    EXPECT_LT(math::Angle(hand.fingers.at(0)->localRotation(), math::kIdentity), 0.01f);
    EXPECT_FALSE(peer->pose().enabled());
    EXPECT_TRUE(peer->trick(0).enabled());
    EXPECT_FALSE(peer->trick(1).enabled());
  }

  press(host, Pose::kNoTrickButton);
  ASSERT_TRUE(stepUntil([&] { return client.tricks().active.value() == -1 && client.trick(0).progress.value() == 0; }));
  step(2);
  for (const Peer* peer : {&host, &client}) {
    SCOPED_TRACE(peer == &host ? "owner" : "copy");
    Transform& grip = peer->part("PunhoEsquerdo");
    EXPECT_EQ(grip.parent()->name(), bar->name());
    EXPECT_LT(math::Distance(grip.localPosition(), gripRest), 1e-5f);
    HandController& hand = peer->leftHand();
    EXPECT_FALSE(hand.isHandOpen);
    EXPECT_LT(math::Angle(hand.fingers.at(0)->localRotation(), fingerRest), 0.01f);
    EXPECT_TRUE(peer->pose().enabled());
    EXPECT_FALSE(peer->trick(0).enabled());
  }
}

// "Em pé" follows the wheelie angle from 10 to 40 degrees: at 25 degrees it
// is half way on both peers, the hips half way to their trick pose. Leaving
// the wheelie publishes progress 0, so the copy rests too.
TEST_F(RiderPosePeerTest, AWheelieTrickFollowsTheAngleAndRestsEverywhereWhenTheWheelieEnds) {
  holdHostBike({0, Moto::kWheelRadius + 0.02f, 0}, math::Euler(-25, 0, 0));
  press(host, Pose::kStandUpButton);
  ASSERT_TRUE(stepUntil([&] { return std::abs(client.trick(1).progress.value() - 0.5f) < 0.02f; }, 300))
      << "owner progress " << host.trick(1).progress.value() << ", on a wheelie " << host.bike().isOnWheelie;
  step(2);
  for (const Peer* peer : {&host, &client}) {
    SCOPED_TRACE(peer == &host ? "owner" : "copy");
    const Ridcore::MemberConfig& hips = peer->trick(1).members.at(0);
    const Vec3 halfWay = math::Lerp(hips.firstPosition, hips.moveTo->localPosition(), peer->trick(1).posedProgress());
    EXPECT_LT(math::Distance(hips.objectToMove->localPosition(), halfWay), 1e-4f);
    EXPECT_NEAR(hips.objectRig2->weight(), peer->trick(1).posedProgress(), 1e-5f);
    EXPECT_FALSE(peer->pose().enabled());
  }

  host.bike().transform().setRotation(math::kIdentity);  // both wheels down
  ASSERT_TRUE(stepUntil([&] { return client.trick(1).progress.value() == 0; }, 300));
  step(2);
  for (const Peer* peer : {&host, &client}) {
    SCOPED_TRACE(peer == &host ? "owner" : "copy");
    const Ridcore::MemberConfig& hips = peer->trick(1).members.at(0);
    EXPECT_LT(math::Distance(hips.objectToMove->localPosition(), hips.firstPosition), 1e-4f);
    EXPECT_FLOAT_EQ(hips.objectRig2->weight(), 1);  // at rest the trick's constraints work at full weight
    EXPECT_TRUE(peer->pose().enabled());
  }
  EXPECT_EQ(host.tricks().active.value(), 1);  // the trick stays chosen
}

}  // namespace
