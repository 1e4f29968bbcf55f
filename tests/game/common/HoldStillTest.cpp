// Holding a body still for several reasons at once: the body stays
// kinematic until the last reason lets go, and gets its own state back.

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/HoldStill.h"
#include "game/common/LocalOwnership.h"

namespace {

using namespace engine;
using Ridcore::HoldStill;

// One call of a scenario: true runs hold, false runs release, both with this reason. The view
// doesn't own its text, so the text must outlive the case.
struct Op {
  bool hold;
  std::string_view reason;
};

// The two results are kept apart because they can differ: a body that began kinematic ends
// kinematic even when nothing holds it any more.
struct Case {
  const char* name;
  bool startsKinematic;
  std::vector<Op> ops;
  bool kinematicAfter;
  bool heldAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HoldStillTest : public ::testing::TestWithParam<Case> {};

TEST_P(HoldStillTest, KinematicWhileAnyReasonHolds) {
  const Case& c = GetParam();
  World world;
  GameObject& box = world.CreateGameObject("Moto");
  box.AddComponent<BoxCollider>();
  Rigidbody& body = box.AddComponent<Rigidbody>();
  // Set before the first operation, so that this is the state the first hold meets and the last
  // release must give back.
  body.setIsKinematic(c.startsKinematic);
  for (const Op& op : c.ops) {
    if (op.hold) {
      HoldStill::hold(body, op.reason);
    } else {
      HoldStill::release(body, op.reason);
    }
  }
  EXPECT_EQ(body.isKinematic(), c.kinematicAfter);
  EXPECT_EQ(HoldStill::isHeld(body), c.heldAfter);
}

const Op holdParking{true, HoldStill::kParking};
const Op holdFuel{true, HoldStill::kFuel};
const Op releaseParking{false, HoldStill::kParking};
const Op releaseFuel{false, HoldStill::kFuel};

// Reasons are not counted: parking held twice and released once leaves the body free. They are
// also independent: with parking held, releasing fuel changes nothing. The strings become part of
// the test names, so each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Reasons, HoldStillTest,
    ::testing::Values(
        Case{"OneReason", false, {holdParking}, true, true},
        Case{"HeldAndReleased", false, {holdParking, releaseParking}, false, false},
        Case{"ReleasingOneOfTwoKeepsItHeld", false, {holdParking, holdFuel, releaseParking}, true, true},
        Case{"ReleasingBothFreesIt", false, {holdParking, holdFuel, releaseFuel, releaseParking}, false, false},
        Case{"HoldingTwiceNeedsOneRelease", false, {holdParking, holdParking, releaseParking}, false, false},
        Case{"ReleasingAnAbsentReasonDoesNothing", false, {holdParking, releaseFuel}, true, true},
        Case{"ReleaseWithoutHold", false, {releaseFuel}, false, false},
        Case{"AKinematicBodyStaysKinematic", true, {holdFuel, releaseFuel}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HoldStill, TheFirstHoldStopsTheBodyAndNamesItsReason) {
  World world;
  GameObject& box = world.CreateGameObject("Moto");
  box.AddComponent<BoxCollider>();
  Rigidbody& body = box.AddComponent<Rigidbody>();
  world.step(0.02);
  body.setVelocity({0, 0, 12});
  HoldStill::hold(body, HoldStill::kDrone);
  // No step runs after the hold, so the drop from 12 to 0 has to come from the hold itself.
  EXPECT_FLOAT_EQ(body.velocity().z, 0.0f);
  EXPECT_TRUE(HoldStill::isHeld(body, HoldStill::kDrone));
  EXPECT_FALSE(HoldStill::isHeld(body, HoldStill::kWorkshop));
}

TEST(LocalOwnership, AnObjectNeverSpawnedIsSimulatedHere) {
  World world;
  GameObject& bike = world.CreateGameObject("Moto");
  GameObject& seat = world.CreateGameObject("Banco");
  seat.transform().SetParent(&bike.transform());
  EXPECT_TRUE(Ridcore::simulatesHere(bike));
  EXPECT_TRUE(Ridcore::simulatesHere(seat));
  // The world has no Rigidbody yet, hence null. Once the bike gets one, the same lookup must
  // return that very component.
  EXPECT_EQ(Ridcore::findLocallyOwned<Rigidbody>(world), nullptr);
  Rigidbody& body = bike.AddComponent<Rigidbody>();
  EXPECT_EQ(Ridcore::findLocallyOwned<Rigidbody>(world), &body);
}

}  // namespace
