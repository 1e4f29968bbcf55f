// The crash tests of MotoRagdoll on a bare body, and the ragdoll's limbs
// following the bones of its target skeleton on the bike test ground.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "BikeScene.h"
#include "content/rider/RiderBody.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/HoldStill.h"
#include "game/common/Tags.h"
#include "game/moto/MotoAnimController.h"
#include "game/moto/MotoRagdoll.h"
#include "game/moto/MotoRagdollJointImitation.h"

namespace {

using namespace engine;
using Ridcore::MotoRagdoll;

constexpr double kFrame = 0.02;

// A free body without gravity carrying only the crash component: each frame
// the case sets its velocity and rotation, as a ride would.
struct Detector {
  World world;
  GameObject& bike = world.CreateGameObject("Moto");
  Rigidbody& body = bike.AddComponent<Rigidbody>();
  MotoRagdoll& crash = bike.AddComponent<MotoRagdoll>();

  Detector() {
    world.system<PhysicsWorld>();
    body.setUseGravity(false);
    crash.impactThreshold = 6;
    crash.angularThreshold = 300;
  }
  // Runs `frames` frames of `dt`, calling `move` before each; true when a
  // crash was published.
  bool ride(int frames, const std::function<void(int)>& move, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      move(i);
      world.step(dt);
      if (crash.dislodged.value()) return true;
    }
    return false;
  }
  void speed(float v) { body.setVelocity({0, 0, v}); }
  // Pulling away: 1 m/s more each frame up to `top`.
  void rampTo(float top, int frame) { speed(std::fmin(static_cast<float>(frame), top)); }
};

struct Case {
  const char* name;
  std::function<void(Detector&, int)> move;
  bool crashes;
};

}  // namespace

TEST(CrashDetector, ThresholdsAreStrictAndEachTestCatchesItsCrash) {
  const Case cases[] = {
      {"pulling away to a steady speed", [](Detector& d, int i) { d.rampTo(20, i); }, false},
      {"speed drop of 5.9 in a frame", [](Detector& d, int i) { i < 30 ? d.rampTo(20, i) : d.speed(14.1f); }, false},
      {"speed drop of 6.5 in a frame", [](Detector& d, int i) { i < 30 ? d.rampTo(20, i) : d.speed(13.5f); }, true},
      {"pitch 86.5", [](Detector& d, int) { d.bike.transform().setRotation(math::Euler(-86.5f, 30, 0)); }, false},
      {"pitch 87.5", [](Detector& d, int) { d.bike.transform().setRotation(math::Euler(-87.5f, 30, 0)); }, true},
      {"nose down 88 at rest", [](Detector& d, int) { d.bike.transform().setRotation(math::Euler(88, 0, 0)); },
       true},
      {"turning 270 deg/s", [](Detector& d, int i) { d.bike.transform().setRotation(math::Euler(0, 5.4f * i, 0)); },
       false},
      {"turning 330 deg/s", [](Detector& d, int i) { d.bike.transform().setRotation(math::Euler(0, 6.6f * i, 0)); },
       true},
  };
  for (const Case& c : cases) {
    Detector d;
    EXPECT_EQ(d.ride(60, [&](int i) { c.move(d, i); }), c.crashes) << c.name;
  }
}

TEST(CrashDetector, AFrameOfNoTimeIsNoRotationRate) {
  Detector d;
  d.ride(5, [](int) {});
  d.world.time().setTimeScale(0);
  EXPECT_FALSE(d.ride(10, [&](int i) { d.bike.transform().setRotation(math::Euler(0, 20.0f * (i + 1), 0)); }));
}

TEST(CrashDetector, CodeMovesOfTheBikeAreNotCrashes) {
  {
    // Parked: held still at once from speed, then let go.
    Detector d;
    d.ride(30, [&](int i) { d.rampTo(25, i); });
    Ridcore::HoldStill::hold(d.body, Ridcore::HoldStill::kParking);
    EXPECT_FALSE(d.ride(10, [](int) {}));
    Ridcore::HoldStill::release(d.body, Ridcore::HoldStill::kParking);
    EXPECT_FALSE(d.ride(10, [&](int) { d.speed(0); }));
  }
  {
    // Teleported and stopped by code, which says so.
    Detector d;
    d.ride(30, [&](int i) { d.rampTo(25, i); });
    d.bike.transform().SetPositionAndRotation({100, 0, 100}, math::Euler(0, 170, 0));
    d.speed(0);
    d.crash.ForgetMotion();
    EXPECT_FALSE(d.ride(10, [&](int) { d.speed(0); }));
    EXPECT_TRUE(d.ride(10, [&](int i) { d.speed(i < 5 ? 0.0f : 10.0f); })) << "and detection goes on";
  }
}

namespace {

// The bike test ground with its rider fallen: the ragdoll lies there with
// its joints configured.
struct FallenRider : ::testing::Test {
  mototest::BikeScene scene;
  MotoRagdoll& crash = *scene.bike().GetComponent<MotoRagdoll>();
  GameObject* ragdoll = nullptr;

  void SetUp() override {
    crash.dislodged.setValue(true);
    scene.frames(3);
    ragdoll = crash.instantiatedRagdoll.get();
    ASSERT_NE(ragdoll, nullptr);
  }
  Transform& part(const char* name) {
    Transform* found = nullptr;
    ragdoll->transform().ForEachInHierarchy([&](Transform& t) {
      if (!found && t.gameObject().name() == name && t.gameObject().GetComponent<Rigidbody>()) found = &t;
    });
    return *found;
  }
  Transform& bone(const char* name) {
    auto* imitation = ragdoll->GetComponent<Ridcore::MotoRagdollJointImitation>();
    return *imitation->CharacterCopyAnimations->transform().FindDeep(name);
  }
};

}  // namespace

TEST_F(FallenRider, EachLimbFollowsItsTrackedBone) {
  namespace Body = Ridcore::RiderBody;
  // Up in the air without gravity: only the drives turn the parts.
  ragdoll->transform().ForEachInHierarchy([](Transform& t) {
    if (auto* body = t.gameObject().GetComponent<Rigidbody>()) {
      body->setUseGravity(false);
      body->setVelocity({0, 0, 0});
      body->setAngularVelocity({0, 0, 0});
    }
  });
  ragdoll->transform().setPosition(ragdoll->transform().position() + Vec3{0, 20, 0});
  struct Bend {
    const char* bone;
    Vec3 euler;
  };
  for (const Bend& b : {Bend{Body::kLeftForeArm, {-70, 0, 0}}, Bend{Body::kRightLeg, {80, 0, 0}},
                        Bend{Body::kLeftForeArm, {-20, 0, 0}}, Bend{Body::kHead, {0, 40, 0}}}) {
    const Quat wanted = math::Euler(b.euler);
    bone(b.bone).setLocalRotation(wanted);
    scene.run(1.5);
    EXPECT_LT(math::Angle(part(b.bone).localRotation(), wanted), 8.0f) << b.bone;
  }
}

TEST_F(FallenRider, TheRagdollStartsInTheRidersPoseNamedAfterItsBones) {
  EXPECT_TRUE(ragdoll->CompareTag(Ridcore::Tags::kRagdoll));
  ASSERT_GT(ragdoll->transform().childCount(), 0);
  EXPECT_EQ(ragdoll->transform().GetChild(0)->gameObject().name(), Ridcore::Tags::kHipsBoneName);
  int tracked = 0;
  bone(Ridcore::Tags::kHipsBoneName).ForEachInHierarchy([&](Transform& t) {
    tracked += t.gameObject().CompareTag(Ridcore::Tags::kTrackedLimb) ? 1 : 0;
  });
  EXPECT_EQ(tracked, static_cast<int>(Ridcore::RiderBody::Bones().size()));
  // The rider's pose, copied onto the target skeleton.
  GameObject& rider = crash.GetComponentInChildren<Ridcore::MotoAnimController>(true)->gameObject();
  for (const Ridcore::RiderBody::Bone& b : Ridcore::RiderBody::Bones()) {
    if (!b.jointed) continue;
    const Quat ridden = rider.transform().FindDeep(b.name)->localRotation();
    EXPECT_LT(math::Angle(bone(b.name).localRotation(), ridden), 1.0f) << b.name;
  }
}
