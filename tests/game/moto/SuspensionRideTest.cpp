// The street bike on its suspension, with the real physics: the root joint
// that leans it against the scene's reference body, the parts held with a
// held frame, and a landing from a ramp that compresses the suspension on
// the owner and shows on another peer's copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "BikeScene.h"
#include "content/GameContent.h"
#include "content/StaticBox.h"
#include "content/moto/LeanReference.h"
#include "content/moto/MotoTemplates.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/HoldStill.h"
#include "game/moto/ControladorCelular.h"
#include "game/moto/JointConfig.h"
#include "game/moto/MotoRagdoll.h"
#include "game/moto/SuspencaoMoto.h"
#include "tests/game/moto/HostedBike.h"

namespace {

using namespace engine;
using mototest::BikeScene;
using Ridcore::ControladorDaMoto;
using Ridcore::SuspencaoMoto;
namespace Moto = Ridcore::MotoTemplates;

// The fork's travel and the arm's swing on this peer, measured as the owner
// publishes them.
float Travel(const SuspencaoMoto& s) {
  return math::Distance(s.fSuspension->transform().localPosition(), s.fSuspensionInitialPos);
}
float ArmAngle(const SuspencaoMoto& s) {
  return SuspencaoMoto::AngleBetween(s.rSuspensionAngleInitialRot, s.rSuspension->transform().localRotation());
}

struct LeanCase {
  bool reference;     // the scene keeps its lean reference body
  bool jointActive;   // the bike's root joint holds it
  float settledRoll;  // degrees, with the controller off and a lean target of 20
};

void PrintTo(const LeanCase& c, std::ostream* os) { *os << (c.reference ? "with" : "without") << " reference"; }

class LeanReferenceTest : public ::testing::TestWithParam<LeanCase> {};

// With the controller off (it sets the roll itself every step), the root
// joint alone leans the bike to the reference body's roll and holds it
// there; a bike without a reference has its joint idle and stays upright.
TEST_P(LeanReferenceTest, TheRootJointLeansTheBikeAgainstTheReferenceBody) {
  const LeanCase c = GetParam();
  BikeScene s({.beforeStart = [&](ControladorDaMoto& bike) {
    if (!c.reference) bike.world().Destroy(bike.world().FindObjectOfType<Ridcore::JointConfig>()->gameObject());
  }});
  s.run(0.5);
  ControladorDaMoto& bike = s.bike();
  bike.setEnabled(false);
  bike.turnLeanAmount = 20;
  s.run(2);
  EXPECT_NEAR(s.roll(), c.settledRoll, 1);
  EXPECT_EQ(bike.GetComponent<ConfigurableJoint>()->isActive(), c.jointActive);
  EXPECT_NEAR(bike.transform().position().y, Moto::kWheelRadius, 0.1f) << "on its wheels";
}

INSTANTIATE_TEST_SUITE_P(Scenes, LeanReferenceTest,
                         ::testing::Values(LeanCase{true, true, 20}, LeanCase{false, false, 0}));

// A bike held still and placed by code takes its fork, swingarm and wheels
// along where they sit on the frame; released, they ride on their joints
// again and settle as they were (not thrown by the moves made while held).
TEST(SuspensionRideTest, AHeldBikePlacedByCodeKeepsItsPartsOnTheFrame) {
  BikeScene s;
  ControladorDaMoto& bike = s.bike();
  SuspencaoMoto& suspension = *bike.GetComponent<SuspencaoMoto>();
  s.run(1);  // settled on its springs
  const Vec3 fork = suspension.fSuspension->transform().localPosition();
  const Quat arm = suspension.rSuspension->transform().localRotation();
  Ridcore::HoldStill::hold(*bike.rb, Ridcore::HoldStill::kParking);
  bike.transform().SetPositionAndRotation({5, 2, 5}, math::Euler(-50, 90, 0));
  s.frames(3);
  EXPECT_LT(math::Distance(suspension.fSuspension->transform().localPosition(), fork), 1e-3f);
  EXPECT_LT(math::Angle(suspension.rSuspension->transform().localRotation(), arm), 0.1f);
  // Set down upright and let go, it rides on its springs again and settles
  // as it was.
  bike.transform().SetPositionAndRotation({5, Moto::kWheelRadius, 5}, math::Euler(0, 90, 0));
  s.frames(1);
  Ridcore::HoldStill::release(*bike.rb, Ridcore::HoldStill::kParking);
  s.run(1);
  for (GameObject* part : {suspension.fSuspension.get(), suspension.rSuspension.get(), &bike.fWheelRb->gameObject(),
                           &bike.rWheelRb->gameObject()}) {
    EXPECT_FALSE(part->GetComponent<Rigidbody>()->isKinematic()) << part->name();
  }
  EXPECT_LT(math::Distance(suspension.fSuspension->transform().localPosition(), fork), 0.02f);
  EXPECT_LT(math::Angle(suspension.rSuspension->transform().localRotation(), arm), 1);
}

// The fork's and swingarm's boxes are on the bike's own layer: a ray across
// each, on the default layers the bike's rays use, finds nothing, while on
// every layer it meets that box.
TEST(SuspensionRideTest, TheBikesRaysPassThroughItsSuspensionColliders) {
  BikeScene s;
  s.run(0.5);
  SuspencaoMoto& suspension = *s.bike().GetComponent<SuspencaoMoto>();
  auto& physics = s.world().system<PhysicsWorld>();
  for (GameObject* part : {suspension.fSuspension.get(), suspension.rSuspension.get()}) {
    SCOPED_TRACE(part->name());
    auto* box = part->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    const Vec3 centre = part->transform().TransformPoint(box->center());
    const Vec3 from = centre + s.bike().transform().right() * 2.0f;
    const Vec3 across = -s.bike().transform().right();
    EXPECT_FALSE(physics.Raycast(from, across, 4));
    const std::vector<RaycastHit> hits = physics.RaycastAll(from, across, 4, kAllLayers);
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [box](const RaycastHit& h) { return h.collider == box; }));
  }
}

// The ramp of the landing test, like the bike test scene's: its foot at
// (0, 0, kRampFoot), 15 degrees up along +z over 12 m.
constexpr float kRampFoot = 30;

struct Peer {
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;

  explicit Peer(bool ramp) {
    world->log().addSink(std::make_shared<CaptureLogSink>());
    Ridcore::RegisterGameContent(*world, {});
    Ridcore::StaticBox(*world, "Chao", "teste.chao", {0, -0.5f, 0}, math::kIdentity, {100, 1, 300}, {0.4f, 0.4f, 0.4f, 1});
    if (ramp) {
      const Quat pitch = math::Euler(-15, 0, 0);
      const Vec3 centre = Vec3(0, 0, kRampFoot) - math::Rotate(pitch, math::kUp) * 0.2f +
                          math::Rotate(pitch, math::kForward) * 6.0f;
      Ridcore::StaticBox(*world, "Rampa", "teste.rampa", centre, pitch, {5, 0.4f, 12}, {0.6f, 0.5f, 0.5f, 1});
      Ridcore::LeanReference::Build(*world);
    }
    manager = &Ridcore::testing::AddBikeNetwork(*world);
  }
  ControladorDaMoto& bike() const { return *world->FindObjectOfType<ControladorDaMoto>(); }
  SuspencaoMoto& suspension() const { return *bike().GetComponent<SuspencaoMoto>(); }
};

constexpr double kFrame = 1.0 / 60.0;

// Full throttle from rest up the ramp and off its end: on the owner the
// landing compresses the fork and swings the arm well past their sag, the
// front visual wheel rides with the physics wheel and the shock's coil
// squeezes; the copy on the other peer shows the same travel from the
// published values. All of it stays inside the published ranges, and the
// landing is no crash.
TEST(SuspensionLandingPeerTest, ALandingFromTheRampCompressesTheSuspensionOnTheOwnerAndOnTheCopy) {
  Peer host(true), client(false);
  const auto stepBoth = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      host.world->step(kFrame);
      client.world->step(kFrame);
    }
  };
  ASSERT_TRUE(
      Ridcore::testing::HostBikeAndJoin(*host.world, *host.manager, *client.world, *client.manager, stepBoth));
  // From here on the owner rides with the throttle held open.
  const auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      host.bike().applyControls({.acceleration = 1, .rawAcceleration = 2});
      stepBoth(1);
    }
  };
  ControladorDaMoto& bike = host.bike();
  bike.GetComponent<Ridcore::ControladorCelular>()->setEnabled(false);
  SuspencaoMoto& owner = host.suspension();
  SuspencaoMoto& copy = client.suspension();
  ASSERT_TRUE(owner.t.active());

  // Rolling on the flat before the ramp: the sag under the throttle.
  step(60);
  float sag = 0;
  for (int i = 0; i < 30; ++i, step(1)) sag = std::max(sag, Travel(owner));
  const float restScale = owner.spring->transform().localScale().y;

  int frames = 0;
  while (!bike.isAirborne && frames++ < 600) step(1);
  ASSERT_TRUE(bike.isAirborne) << "off the ramp";
  while (bike.isAirborne && frames++ < 900) step(1);
  ASSERT_FALSE(bike.isAirborne) << "landed";

  float travel = 0, angle = 0, minScale = restScale, wheelGap = 0;
  float seenTravel = 0, seenAngle = 0, copyTravel = 0;
  for (int i = 0; i < 60; ++i) {
    step(1);
    travel = std::max(travel, Travel(owner));
    angle = std::max(angle, ArmAngle(owner));
    minScale = std::min(minScale, owner.spring->transform().localScale().y);
    wheelGap = std::max(wheelGap, math::Distance(bike.motoGeometry.fVisualWheel->transform().position(),
                                                 bike.motoGeometry.fPhysicsWheel->transform().position()));
    seenTravel = std::max(seenTravel, copy.fSuspensionElevation.value());
    seenAngle = std::max(seenAngle, copy.rSuspensionAngle.value());
    const Vec3 shift = copy.fSuspension->transform().localPosition() - copy.fSuspensionInitialPos;
    EXPECT_NEAR(shift.x, 0, 1e-4f);
    EXPECT_NEAR(shift.z, 0, 1e-4f);
    EXPECT_GE(shift.y, 0) << "the copy shows the travel along the fork's up";
    copyTravel = std::max(copyTravel, shift.y);
  }
  EXPECT_GT(travel, sag + 0.05f) << "the fork compresses on landing";
  EXPECT_LT(travel, SuspencaoMoto::kMaxTravel);
  EXPECT_GT(angle, 3) << "the arm swings on landing";
  EXPECT_LT(angle, SuspencaoMoto::kSpringRange);
  EXPECT_LT(minScale, restScale - 0.1f) << "the coil squeezes";
  EXPECT_LT(wheelGap, 0.01f) << "the front visual wheel rides on the physics wheel";

  // The copy sees the landing through the ticks: the peaks within a tick's
  // worth of the owner's, and its fork where the received travel puts it.
  EXPECT_GT(seenTravel, travel * 0.8f);
  EXPECT_LE(seenTravel, travel + 1e-4f);
  EXPECT_GT(seenAngle, angle * 0.8f);
  EXPECT_NEAR(copyTravel, seenTravel, 1e-3f);

  EXPECT_FALSE(bike.GetComponent<Ridcore::MotoRagdoll>()->dislodged.value()) << "a landing is no crash";
  EXPECT_GT(math::Magnitude(bike.rb->velocity()), 10) << "rides on";
}

}  // namespace
