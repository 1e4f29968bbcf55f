// The suspension component on a small rig (a frame with a fork body and a
// swing arm on their joints) and the lean reference body following a bike:
// the joints it sets up, the tick it subscribes to only while a network is
// listening, and what another peer's copy shows from the published travel
// and arm angle.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/GameContent.h"
#include "content/moto/MotoTemplates.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/JointConfig.h"
#include "game/moto/SuspencaoMoto.h"
#include "tests/game/moto/HostedBike.h"

namespace {

using namespace engine;
using Ridcore::SuspencaoMoto;

constexpr const char* kRig = "SuspensaoTeste";
constexpr double kFrame = 0.02;

GameObject& Part(World& world, const char* name, GameObject& frame, const Vec3& local) {
  GameObject& part = world.CreateGameObject(name, &frame.transform());
  part.transform().setLocalPosition(local);
  part.AddComponent<Rigidbody>().setUseGravity(false);
  auto& joint = part.AddComponent<ConfigurableJoint>();
  joint.settings().xMotion = joint.settings().zMotion = ConfigurableJointMotion::Locked;
  joint.setConnectedBody(frame.GetComponent<Rigidbody>());
  return part;
}

// A held frame with a fork body ahead and a swing arm behind, and a spring.
GameObject& BuildRig(World& world, bool enable) {
  GameObject& frame = world.CreateGameObject(kRig);
  frame.AddComponent<NetworkObject>();
  frame.AddComponent<Rigidbody>().setIsKinematic(true);
  GameObject& fork = Part(world, "Garfo", frame, {0, 0, 1.5f});
  GameObject& arm = Part(world, "Balanca", frame, {0, 0, 0.5f});
  GameObject& spring = world.CreateGameObject("Mola", &frame.transform());
  auto& s = frame.AddComponent<SuspencaoMoto>();
  s.enable = enable;
  s.fSuspension.reset(&fork);
  s.rSuspension.reset(&arm);
  s.frontSpring = 3000;
  s.frontDamper = 200;
  s.rearSpring = 800;
  s.rearDamper = 60;
  s.spring.reset(&spring);
  return frame;
}

void RegisterRig(World& world) {
  world.templates().add(kRig, [](World& w) -> GameObject& { return BuildRig(w, true); });
}

// enable set: front y limited (0.01 m, soft at 10000/500) and driven by the
// front settings, rear angular x free and driven by the rear settings;
// enable clear: both locked. Without a network, no tick subscription.
TEST(SuspensionTest, TheJointsAreSetUpFromTheSettingsAndNoTickIsTakenWithoutANetwork) {
  for (bool enable : {true, false}) {
    SCOPED_TRACE(enable);
    World world;
    GameObject& frame = BuildRig(world, enable);
    world.step(kFrame);
    auto& s = *frame.GetComponent<SuspencaoMoto>();
    const auto& front = s.fSuspension->GetComponent<ConfigurableJoint>()->settings();
    const auto& rear = s.rSuspension->GetComponent<ConfigurableJoint>()->settings();
    EXPECT_FALSE(s.t.active());
    if (enable) {
      EXPECT_EQ(front.yMotion, ConfigurableJointMotion::Limited);
      EXPECT_FLOAT_EQ(front.linearLimit.limit, 0.01f);
      EXPECT_FLOAT_EQ(front.linearLimitSpring.spring, 10000);
      EXPECT_FLOAT_EQ(front.linearLimitSpring.damper, 500);
      EXPECT_FLOAT_EQ(front.yDrive.positionSpring, 3000);
      EXPECT_FLOAT_EQ(front.yDrive.positionDamper, 200);
      EXPECT_EQ(rear.angularXMotion, ConfigurableJointMotion::Free);
      EXPECT_FLOAT_EQ(rear.angularXDrive.positionSpring, 800);
      EXPECT_FLOAT_EQ(rear.angularXDrive.positionDamper, 60);
    } else {
      EXPECT_EQ(front.yMotion, ConfigurableJointMotion::Locked);
      EXPECT_EQ(rear.angularXMotion, ConfigurableJointMotion::Locked);
    }
  }
}

// The rotation angle the owner publishes: unsigned, 0 when nearly equal.
TEST(SuspensionTest, TheArmAngleIsUnsignedAndZeroForNearlyEqualRotations) {
  struct Row {
    Quat to;
    float degrees;
  };
  for (const Row& r : {Row{math::Euler(12, 0, 0), 12}, Row{math::Euler(-12, 0, 0), 12},
                       Row{math::Euler(0.01f, 0, 0), 0}, Row{math::kIdentity, 0}}) {
    EXPECT_NEAR(SuspencaoMoto::AngleBetween(math::kIdentity, r.to), r.degrees, 0.01f);
  }
  // The same rotation written with the opposite sign of every component.
  EXPECT_NEAR(SuspencaoMoto::AngleBetween(math::Euler(5, 0, 0), -math::Euler(5, 0, 0)), 0, 0.01f);
}

struct Peer {
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;
  Peer() {
    world->log().addSink(std::make_shared<CaptureLogSink>());
    RegisterRig(*world);
    manager = &Ridcore::testing::AddBikeNetwork(*world, kRig);
  }
  SuspencaoMoto* rig() const { return world->FindObjectOfType<SuspencaoMoto>(); }
};

class SuspensionPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.manager->gameObject().GetComponent<NetworkTransport>()->SetConnectionData("127.0.0.1", 0);
    ASSERT_TRUE(host.manager->StartHost());
    step(2);
    GameObject* rig = host.world->Instantiate(kRig, {0, 1, 0}, math::kIdentity);
    ASSERT_NE(rig, nullptr);
    rig->GetComponent<NetworkObject>()->SpawnAsPlayerObject(0);
    step(3);
    client.manager->gameObject().GetComponent<NetworkTransport>()->SetConnectionData(
        "127.0.0.1", host.manager->driver()->localPort());
    ASSERT_TRUE(client.manager->StartClient());
    ASSERT_TRUE(stepUntil([&] { return client.manager->IsConnectedClient() && client.rig(); }));
    step(3);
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
  Peer host;
  Peer client;
};

// The owner's fork pushed 4 cm and its arm swung 12 degrees reach the copy as
// a travel along the fork direction and an arm swing about x; values beyond
// their ranges are held to them.
TEST_F(SuspensionPeerTest, TheCopyShowsThePublishedTravelAndArmAngleHeldToTheirRanges) {
  SuspencaoMoto& owner = *host.rig();
  SuspencaoMoto& copy = *client.rig();
  EXPECT_TRUE(owner.t.active());
  const Vec3 forkRest{0, 0, 1.5f};  // where the rig puts it
  EXPECT_LT(math::Distance(copy.fSuspensionInitialPos, forkRest), 1e-5f);
  EXPECT_TRUE(copy.fSuspension->GetComponent<Rigidbody>()->isKinematic());  // posed, not simulated
  const Quat armRest = copy.rSuspension->transform().localRotation();

  for (GameObject* part : {owner.fSuspension.get(), owner.rSuspension.get()}) {
    part->GetComponent<Rigidbody>()->setIsKinematic(true);  // stays where it is put
  }
  owner.fSuspension->transform().setLocalPosition(owner.fSuspensionInitialPos + Vec3(0, -0.04f, 0));
  owner.rSuspension->transform().setLocalRotation(owner.rSuspensionAngleInitialRot * math::Euler(-12, 0, 0));
  ASSERT_TRUE(stepUntil([&] { return std::abs(copy.rSuspensionAngle.value() - 12) < 0.05f; }));
  step(2);
  EXPECT_NEAR(owner.fSuspensionElevation.value(), 0.04f, 1e-4f);  // a distance: never negative
  EXPECT_NEAR(copy.fSuspensionElevation.value(), 0.04f, 1e-4f);
  EXPECT_LT(math::Distance(copy.fSuspension->transform().localPosition(), forkRest + Vec3(0, 0.04f, 0)), 1e-4f);
  EXPECT_NEAR(math::Angle(copy.rSuspension->transform().localRotation(), armRest * math::Euler(12, 0, 0)), 0, 0.1f);

  // A fork 5 m out and an arm swung 100 degrees: the copy holds them to
  // the longest travel and the widest swing.
  owner.fSuspension->transform().setLocalPosition(owner.fSuspensionInitialPos + Vec3(0, 5, 0));
  owner.rSuspension->transform().setLocalRotation(owner.rSuspensionAngleInitialRot * math::Euler(100, 0, 0));
  ASSERT_TRUE(stepUntil([&] { return std::abs(copy.fSuspensionElevation.value() - 5) < 1e-3f; }));
  step(1);
  EXPECT_LT(math::Distance(copy.fSuspension->transform().localPosition(),
                           forkRest + Vec3(0, SuspencaoMoto::kMaxTravel, 0)),
            1e-4f);
  EXPECT_NEAR(math::Angle(copy.rSuspension->transform().localRotation(),
                          armRest * math::Euler(SuspencaoMoto::kMaxArmAngle, 0, 0)),
              0, 0.1f);
}

// The lean reference body follows the local bike: its position, pitch and
// yaw with the roll the bike should have; the bike's root joint is connected
// to it. After that bike is gone it follows the next one.
TEST(JointConfigTest, TheReferenceFollowsTheLocalBikeAndTheNextOneAfterIt) {
  World world;
  world.log().addSink(std::make_shared<CaptureLogSink>());
  Ridcore::RegisterGameContent(world, {});
  GameObject& reference = world.CreateGameObject("Referencia");
  auto& body = reference.AddComponent<Rigidbody>();
  body.setIsKinematic(true);
  auto& follow = reference.AddComponent<Ridcore::JointConfig>();
  world.step(kFrame);  // no bike yet: waits
  EXPECT_FALSE(follow.mt.alive());

  for (const Vec3& at : {Vec3(0, 2, 0), Vec3(10, 2, 5)}) {
    SCOPED_TRACE(at.x);
    GameObject* bike = world.Instantiate(Ridcore::MotoTemplates::kStreetBike, at, math::Euler(0, 30, 0));
    ASSERT_NE(bike, nullptr);
    auto& joint = *bike->GetComponent<ConfigurableJoint>();
    auto& moto = *bike->GetComponent<Ridcore::ControladorDaMoto>();
    bike->GetComponent<Rigidbody>()->setIsKinematic(true);
    world.step(kFrame);  // the bike starts as the local one
    moto.setEnabled(false);
    moto.turnLeanAmount = 20;
    world.step(kFrame);
    EXPECT_EQ(follow.mt.get(), &moto);
    EXPECT_EQ(joint.connectedBody(), &body);
    EXPECT_TRUE(joint.isActive());
    EXPECT_LT(math::Distance(reference.transform().position(), bike->transform().position()), 1e-4f);
    const Vec3 e = bike->transform().eulerAngles();
    const float roll = 20 + moto.GroundConformity(moto.groundConformity);
    EXPECT_LT(math::Angle(reference.transform().rotation(), math::Euler(e.x, e.y, roll)), 0.1f);
    world.Destroy(*bike);
    world.step(kFrame);
  }
}

}  // namespace
