// One fixed step of 100 boxes hanging in a jointed chain (linear axes
// locked, angular free) over a floor: the component layer's PhysicsWorld
// against a bare Bullet world holding the same bodies and constraints. The
// ratio benchmark times both in turn and reports component / raw.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Shared by both chains, so that a change here keeps the two worlds comparable. The chain is
// nominally about 50 units long and starts 60 up, so it can swing straight down without reaching
// the floor, whose top is at 0.
constexpr int kBodies = 100;
constexpr float kSpacing = 0.5f;
constexpr float kSize = 0.3f;
constexpr float kHeight = 60.0f;
constexpr float kStep = 0.02f;

// The chain starts out horizontal along x, from link 0 at x = 0 to link 99 at x = 49.5, and swings
// down once stepping begins.
engine::Vec3 LinkPosition(int i) { return {kSpacing * static_cast<float>(i), kHeight, 0}; }

// The chain as components.
class ComponentChain {
 public:
  ComponentChain() {
    using namespace engine;
    GameObject& ground = world_.CreateGameObject("Floor");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({200, 1, 200});
    // Null for the first link, whose joint then has no connected body; the raw chain uses a
    // zero-mass body in that place. Later links join to the one created just before.
    Rigidbody* previous = nullptr;
    for (int i = 0; i < kBodies; ++i) {
      GameObject& go = world_.CreateGameObject("Link");
      go.transform().setPosition(LinkPosition(i));
      go.AddComponent<BoxCollider>().setSize(Vec3(kSize));
      Rigidbody& body = go.AddComponent<Rigidbody>();
      // No angular drag and no cap on spin, to match the raw bodies, which are built with Bullet's
      // zero damping and no speed limit.
      body.setAngularDrag(0);
      body.setMaxAngularVelocity(math::kInfinity);
      ConfigurableJoint& joint = go.AddComponent<ConfigurableJoint>();
      joint.setConnectedBody(previous);
      ConfigurableJointSettings& s = joint.settings();
      // Puts the joint halfway back to the previous link: link 1 sits at x = 0.5, so its anchor is
      // at x = 0.25.
      s.anchor = {-kSpacing * 0.5f, 0, 0};
      s.xMotion = s.yMotion = s.zMotion = ConfigurableJointMotion::Locked;
      previous = &body;
    }
  }
  // Drives the physics system directly instead of through World::step, so the rest of a frame's
  // work stays out of the measurement.
  void step() { world_.system<engine::PhysicsWorld>().onFixedStep(kStep); }

 private:
  engine::World world_;
};

// The same chain straight on Bullet, with the solver set up alike.
class RawChain {
 public:
  // The world keeps pointers to the configuration, dispatcher, broadphase and solver. They must
  // stay declared before it, so that they are constructed earlier and destroyed later than the
  // world.
  RawChain()
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
        fixed_(0, nullptr, nullptr),
        floorShape_(btVector3(100, 0.5f, 100)),
        linkShape_(btVector3(kSize * 0.5f, kSize * 0.5f, kSize * 0.5f)) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounding boxes of active objects only, not of those asleep or
    // static.
    world_.setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world_.getSolverInfo();
    info.m_numIterations = 10;
    info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    // With the threshold at 0, penetration of any depth is corrected by the split impulse, which
    // does not feed the correction into the bodies' velocity.
    info.m_splitImpulsePenetrationThreshold = 0;
    // Bullet takes the margin out of the box's inner extents, so the outer size stays 0.3.
    linkShape_.setMargin(0.03f);
    floor_.setCollisionShape(&floorShape_);
    floor_.getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
    world_.addCollisionObject(&floor_);
    btVector3 inertia;
    // For mass 1 and 0.3 sides this gives (0.09 + 0.09) / 12 = 0.015 on each axis.
    linkShape_.calculateLocalInertia(1, inertia);
    btRigidBody* previous = nullptr;
    for (int i = 0; i < kBodies; ++i) {
      const engine::Vec3 p = LinkPosition(i);
      btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &linkShape_, inertia);
      ci.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      bodies_.push_back(std::make_unique<btRigidBody>(ci));
      btRigidBody& body = *bodies_.back();
      body.setSleepingThresholds(0.05f, 0.05f);
      world_.addRigidBody(&body);
      btTransform inBody, inPrevious;
      inBody.setIdentity();
      inBody.setOrigin(btVector3(-kSpacing * 0.5f, 0, 0));
      inPrevious.setIdentity();
      // The fixed body sits at the origin, so its joint frame is in world coordinates, (-0.25, 60,
      // 0) for link 0. For later links the frame is local to the previous body, half a spacing
      // forward, and meets the new body's own frame half a spacing back.
      inPrevious.setOrigin(previous ? btVector3(kSpacing * 0.5f, 0, 0) : btVector3(p.x - kSpacing * 0.5f, p.y, p.z));
      btRigidBody& other = previous ? *previous : fixed_;
      joints_.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(other, body, inPrevious, inBody, RO_XYZ));
      btGeneric6DofSpring2Constraint& joint = *joints_.back();
      // Equal limits lock an axis, and a lower limit above the upper one frees it. Axes 0 to 2 are
      // linear and 3 to 5 angular.
      for (int axis = 0; axis < 3; ++axis) joint.setLimit(axis, 0, 0);
      for (int axis = 3; axis < 6; ++axis) joint.setLimit(axis, 1, -1);
      // The flag turns off collision between the two bodies the joint links.
      world_.addConstraint(&joint, true);
      previous = &body;
    }
  }
  // Bodies and joints are declared after the world and so are freed before it. Taking them out
  // here, joints first, keeps the world from holding pointers to freed objects during its own
  // destruction.
  ~RawChain() {
    for (auto& joint : joints_) world_.removeConstraint(joint.get());
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
    world_.removeCollisionObject(&floor_);
  }
  // Zero substeps makes Bullet advance by the whole 0.02 s in exactly one step, with no
  // accumulator or interpolation.
  void step() { world_.stepSimulation(kStep, 0, kStep); }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btRigidBody fixed_;
  btBoxShape floorShape_;
  btBoxShape linkShape_;
  btCollisionObject floor_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints_;
};

void BM_ComponentLayerStep(benchmark::State& state) {
  ComponentChain chain;
  for (auto _ : state) chain.step();
}
BENCHMARK(BM_ComponentLayerStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
  RawChain chain;
  for (auto _ : state) chain.step();
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

// Both chains step in turn; the counter is the component layer's time over
// the raw world's for the same motion.
void BM_StepOverheadRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ComponentChain components;
  RawChain raw;
  double componentSeconds = 0;
  double rawSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    components.step();
    const auto t1 = Clock::now();
    raw.step();
    const auto t2 = Clock::now();
    const double c = std::chrono::duration<double>(t1 - t0).count();
    componentSeconds += c;
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    // Only the component chain's time is reported as the iteration time; the raw step shows up in
    // the ratio alone.
    state.SetIterationTime(c);
  }
  // Divides the summed times instead of averaging per-step ratios, so one very short step cannot
  // dominate. Totals of 300 ms and 250 ms give 1.2.
  state.counters["overhead_ratio"] = rawSeconds > 0 ? componentSeconds / rawSeconds : 0;
}
BENCHMARK(BM_StepOverheadRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
