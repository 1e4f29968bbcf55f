/*
 * Checks the joint's axis limits, drives, frames, connected bodies and projection by running the
 * simulation and comparing poses with values worked out by hand. The fixture joins a 1 kg box to
 * the world with the same motion on all linear and on all angular axes; a test then loosens or
 * drives single axes through the settings before stepping. Expected values assume 50 steps to the
 * second. Tests that compare two setups place them 3 m apart, so the bodies do not touch.
 */
#include <limits>

#include "PhysicsScene.h"
#include "engine/physics/ConfigurableJoint.h"

using namespace engine;
using engine::testing::PhysicsScene;
using Motion = ConfigurableJointMotion;

namespace {

struct ConfigurableJointTest : PhysicsScene {
  // A 1 kg, 0.4 m box at `position`, jointed to the world at its centre.
  ConfigurableJoint& jointed(const Vec3& position, Motion linear, Motion angular) {
    Rigidbody& body = dynamicBox("Body", position, Vec3(0.4f), 1);
    // Drag would slow the turning, and the tests of rotation should see the joint alone.
    body.setAngularDrag(0);
    ConfigurableJoint& joint = body.gameObject().AddComponent<ConfigurableJoint>();
    // A reference to the joint's own settings: what a test writes through it, before or between
    // steps, is what the joint uses.
    ConfigurableJointSettings& s = joint.settings();
    s.xMotion = s.yMotion = s.zMotion = linear;
    s.angularXMotion = s.angularYMotion = s.angularZMotion = angular;
    return joint;
  }
  static Rigidbody& bodyOf(ConfigurableJoint& joint) { return *joint.GetComponent<Rigidbody>(); }
};

}  // namespace

TEST_F(ConfigurableJointTest, LockedAxesHoldWhileTheFreeOneMoves) {
  ConfigurableJoint& joint = jointed({0, 5, 0}, Motion::Locked, Motion::Locked);
  joint.settings().yMotion = Motion::Free;
  Rigidbody& body = bodyOf(joint);
  // Unheld, the body would drift 1.5 m along both x and z in the 25 steps.
  body.setVelocity({3, 0, 3});
  steps(25);
  const Vec3 p = body.transform().position();
  EXPECT_NEAR(p.x, 0, 0.01f);
  EXPECT_NEAR(p.z, 0, 0.01f);
  EXPECT_LT(p.y, 4.0f) << "free fall along the free axis (about 1.3 m in 0.5 s)";
  EXPECT_LT(math::Angle(body.transform().rotation(), math::kIdentity), 0.5f);
  EXPECT_TRUE(joint.isActive());
}

// Tolerance 3 mm: the limit spring of 1000 N/m beyond 0.1 m carries 9.81 N.
TEST_F(ConfigurableJointTest, LimitedAxisStopsAtTheLimitOrSinksIntoItsSpring) {
  // The first joint leaves the limit spring at its default and must stop dead at 5 - 0.1 = 4.9.
  // The second sinks a further 9.81 / 1000, about 1 cm, to 4.890. That difference is over three
  // times the tolerance, so the two results cannot be confused.
  ConfigurableJoint& hard = jointed({0, 5, 0}, Motion::Locked, Motion::Locked);
  hard.settings().yMotion = Motion::Limited;
  hard.settings().linearLimit.limit = 0.1f;
  ConfigurableJoint& soft = jointed({3, 5, 0}, Motion::Locked, Motion::Locked);
  soft.settings().yMotion = Motion::Limited;
  soft.settings().linearLimit.limit = 0.1f;
  soft.settings().linearLimitSpring = {1000, 60};
  steps(100);
  EXPECT_NEAR(bodyOf(hard).transform().position().y, 4.9f, 0.003f);
  EXPECT_NEAR(bodyOf(soft).transform().position().y, 5 - 0.1f - 9.81f / 1000, 0.003f);
  EXPECT_NEAR(bodyOf(soft).velocity().y, 0, 0.01f);
}

// Tolerance 5 mm after 2 s of a 500 N/m, 60 N s/m drive on 1 kg.
TEST_F(ConfigurableJointTest, LinearDriveReachesItsTargetAndSwapBodiesMirrorsIt) {
  physics().setGravity({0, 0, 0});
  ConfigurableJoint& joint = jointed({0, 0, 0}, Motion::Locked, Motion::Locked);
  ConfigurableJoint& swapped = jointed({3, 0, 0}, Motion::Locked, Motion::Locked);
  for (ConfigurableJoint* j : {&joint, &swapped}) {
    j->settings().yMotion = Motion::Free;
    // Spring, damper and largest force. For 1 kg, critical damping is 2 * sqrt(500), about 45, so
    // 60 approaches the target without overshoot. The slower part decays at about 10 per second,
    // leaving practically nothing after 2 s.
    j->settings().yDrive = {500, 60, std::numeric_limits<float>::max()};
    j->settings().targetPosition = {0, 0.3f, 0};
  }
  // With the two sides exchanged the same target is measured from the other body, so the box moves
  // the opposite way, to -0.3.
  swapped.settings().swapBodies = true;
  steps(100);
  EXPECT_NEAR(bodyOf(joint).transform().position().y, 0.3f, 0.005f);
  EXPECT_NEAR(bodyOf(swapped).transform().position().y, -0.3f, 0.005f);
}

// Drives are solved implicitly: a spring far too stiff for an explicit step
// (omega dt = 63) settles instead of blowing up.
TEST_F(ConfigurableJointTest, VeryStiffDriveSettlesOnItsTarget) {
  physics().setGravity({0, -10, 0});
  ConfigurableJoint& joint = jointed({0, 0, 0}, Motion::Locked, Motion::Locked);
  joint.settings().yMotion = Motion::Free;
  // sqrt(1e7) * 0.02 gives the 63 above. The damper is 0, so the drive has to settle without any
  // help from it. The weight of 10 N sinks such a spring by only a millionth of a metre.
  joint.settings().yDrive = {1e7f, 0, std::numeric_limits<float>::max()};
  joint.settings().targetPosition = {0, 0.3f, 0};
  steps(50);
  EXPECT_NEAR(bodyOf(joint).transform().position().y, 0.3f, 0.002f);
  EXPECT_NEAR(bodyOf(joint).velocity().y, 0, 0.01f);
}

TEST_F(ConfigurableJointTest, DriveForceIsCappedByMaximumForce) {
  physics().setGravity({0, -10, 0});
  ConfigurableJoint& joint = jointed({0, 0, 0}, Motion::Locked, Motion::Locked);
  joint.settings().yMotion = Motion::Free;
  joint.settings().yDrive = {100000, 1000, 5};  // 5 N cannot hold 10 N of weight
  steps(20);
  // 10 N of weight less 5 N of drive leaves 5 m/s² downward on 1 kg, so the speed is about -2 m/s
  // after 0.4 s. An uncapped drive would hold the body almost still.
  EXPECT_LT(bodyOf(joint).velocity().y, -1.5f);
}

// Tolerance 1 degree after 2 s of a 20 N m/rad, 2 N m s/rad drive.
TEST_F(ConfigurableJointTest, SlerpAndAxisDrivesReachTheTargetRotation) {
  physics().setGravity({0, 0, 0});
  // The axis lies between x and y, so the drive about x and the one for y and z both have to work
  // to reach it.
  const Quat target = math::AngleAxis(40, math::Normalized(Vec3(1, 1, 0)));
  ConfigurableJoint& slerp = jointed({0, 0, 0}, Motion::Locked, Motion::Free);
  slerp.settings().rotationDriveMode = RotationDriveMode::Slerp;
  slerp.settings().slerpDrive = {20, 2, std::numeric_limits<float>::max()};
  slerp.settings().targetRotation = target;

  // Keeps the default drive mode, in which the x drive and the shared y and z drive act
  // separately, instead of one drive along the shortest turn.
  ConfigurableJoint& perAxis = jointed({3, 0, 0}, Motion::Locked, Motion::Free);
  perAxis.settings().angularXDrive = {20, 2, std::numeric_limits<float>::max()};
  perAxis.settings().angularYZDrive = {20, 2, std::numeric_limits<float>::max()};
  perAxis.settings().targetRotation = target;
  steps(100);
  EXPECT_LT(math::Angle(bodyOf(slerp).transform().rotation(), target), 1.0f);
  EXPECT_LT(math::Angle(bodyOf(perAxis).transform().rotation(), target), 1.0f);
}

TEST_F(ConfigurableJointTest, TargetRotationIsRelativeToTheRestPoseInTheJointFrame) {
  physics().setGravity({0, 0, 0});
  // At rest the body is already turned 90 degrees about y; the joint's x
  // axis is the body's local z.
  ConfigurableJoint& joint = jointed({0, 0, 0}, Motion::Locked, Motion::Free);
  Rigidbody& body = bodyOf(joint);
  const Quat rest = math::AngleAxis(90, math::kUp);
  // Turned before the first step, so this is the pose the joint takes as its rest, from which the
  // target is measured.
  body.transform().setRotation(rest);
  joint.settings().axis = {0, 0, 1};
  joint.settings().secondaryAxis = {0, 1, 0};
  joint.settings().rotationDriveMode = RotationDriveMode::Slerp;
  joint.settings().slerpDrive = {20, 2, std::numeric_limits<float>::max()};
  joint.settings().targetRotation = math::AngleAxis(30, math::kRight);  // about the joint's x
  steps(100);
  // Multiplying on the right turns about the body's own axis. The other order would turn about
  // world z, which after the 90 degree rest rotation is a different direction.
  const Quat expected = rest * math::AngleAxis(30, math::kForward);  // about the body's local z
  EXPECT_LT(math::Angle(body.transform().rotation(), expected), 1.0f);
}

TEST_F(ConfigurableJointTest, AxisWrittenAtRunTimeMovesTheFreeDirection) {
  ConfigurableJoint& joint = jointed({0, 5, 0}, Motion::Locked, Motion::Locked);
  joint.settings().xMotion = Motion::Free;  // along the axis: world x
  Rigidbody& body = bodyOf(joint);
  steps(25);
  EXPECT_NEAR(body.transform().position().y, 5, 0.01f) << "gravity is across the free axis";
  // Changes the axis on a joint that already runs. The free direction must follow at once, without
  // taking the body's pose at this moment as a new rest or turning the body to the new axis.
  joint.settings().axis = {0, 1, 0};
  steps(25);
  // Half a second of free fall covers about 1.2 m, which takes the body from 5 to about 3.8.
  EXPECT_LT(body.transform().position().y, 4.0f) << "the free axis now points down";
  EXPECT_NEAR(body.transform().position().x, 0, 0.01f);
  EXPECT_LT(math::Angle(body.transform().rotation(), math::kIdentity), 0.5f) << "the rest pose was kept";
}

TEST_F(ConfigurableJointTest, ConnectedBodySetAtRunTimeCarriesTheBody) {
  Rigidbody& carrier = dynamicBox("Carrier", {0, 5, 0}, Vec3(0.4f), 5);
  ConfigurableJoint& joint = jointed({1, 5, 0}, Motion::Locked, Motion::Locked);
  Rigidbody& body = bodyOf(joint);
  // The carrier floats at first, so that it is still at height 5 and 1 m from the body when the
  // joint is moved over to it.
  carrier.setUseGravity(false);
  steps(10);
  EXPECT_NEAR(body.transform().position().y, 5, 0.01f) << "held by the world";
  joint.setConnectedBody(&carrier);
  carrier.setUseGravity(true);
  steps(25);
  EXPECT_LT(carrier.transform().position().y, 4.5f);
  // The body has to fall along with the carrier at the same 1 m distance; still held by the world
  // it would have stayed at 5.
  EXPECT_NEAR(glm::distance(body.transform().position(), carrier.transform().position()), 1, 0.01f);

  // Destroys the whole object, body included. The joint then goes inactive and does not fall back
  // to holding on to the world.
  world.Destroy(carrier.gameObject());
  steps(2);
  EXPECT_FALSE(joint.isActive()) << "waits for a connected body";
}

TEST_F(ConfigurableJointTest, ProjectionPullsATeleportedBodyBackOntoItsLockedAxes) {
  ConfigurableJoint& projected = jointed({0, 5, 0}, Motion::Locked, Motion::Free);
  ConfigurableJoint& plain = jointed({3, 5, 0}, Motion::Locked, Motion::Free);
  projected.settings().projectionMode = JointProjectionMode::PositionAndRotation;
  projected.settings().projectionDistance = 0.05f;
  // Lets both joints take their rest poses before the bodies are moved, so that the jump counts as
  // an error to correct.
  steps(2);
  bodyOf(projected).setPosition({1, 5, 0});
  bodyOf(plain).setPosition({4, 5, 0});
  steps(1);
  // The projection distance of 0.05 m plus 1 cm of slack, reached in a single step. The plain
  // joint, moved by the same 1 m, must still be over 0.3 m off, which shows that the solver alone
  // does not explain the result.
  EXPECT_LT(glm::distance(bodyOf(projected).transform().position(), Vec3(0, 5, 0)), 0.06f);
  EXPECT_GT(glm::distance(bodyOf(plain).transform().position(), Vec3(3, 5, 0)), 0.3f);
}

TEST_F(ConfigurableJointTest, JointWithoutABodyWarnsOnceAndHoldsNothing) {
  GameObject& go = world.CreateGameObject("Loose");
  ConfigurableJoint& joint = go.AddComponent<ConfigurableJoint>();
  steps(3);
  EXPECT_FALSE(joint.isActive());
  // Three steps ran, so a warning repeated on each step would be counted three times.
  EXPECT_EQ(log->count("needs a simulated Rigidbody"), 1u);
}
