// One fixed step of the component layer's PhysicsWorld against a bare
// Bullet world holding the same bodies, shapes, constraints and solver
// settings: 100 boxes hanging in a jointed chain (linear axes locked,
// angular free) over a floor, and 50 to 800 boxes dropped in towers onto a
// floor (dropped again every 2 s, outside the timing, so that they are
// always falling, landing or settling). The ratio benchmarks time both in
// turn and report component / raw.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Builds every scene twice, once through the engine's components and once with plain Bullet calls,
// so that the time of a step can be compared between the two. The paired scenes take their start
// positions from the shared functions LinkPosition and BoxStart and advance by the same kStep, so
// a change to a size, material or solver value on one side has to be mirrored on the other or the
// ratio stops meaning anything. Scenes are built before the timed loop and keep their state from
// one iteration to the next. TimeRatio times a pair with its own clock, while the other benchmarks
// time one scene with the library's timer.
constexpr int kBodies = 100;
constexpr float kSpacing = 0.5f;
constexpr float kSize = 0.3f;
constexpr float kHeight = 60.0f;
constexpr float kStep = 0.02f;

// Links lie in a straight horizontal row along x: link 0 is at x = 0, link 3 at 1.5 and link 99 at
// 49.5, which is well inside the floor's 100 m reach from the origin.
engine::Vec3 LinkPosition(int i) { return {kSpacing * static_cast<float>(i), kHeight, 0}; }

// Both sides' friction combines to the default material's 0.6.
const float kRawFriction = std::sqrt(0.6f);

// A bare Bullet world set up as the component layer sets up its own.
struct RawWorld {
  RawWorld() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // With this off, Bullet skips the bounding boxes of sleeping bodies when it steps. Code that
    // moves a body by hand therefore has to wake it or refresh its box itself, as RawBoxes::drop
    // does.
    world.setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = 10;
    info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    // At 0, any real penetration is corrected by split impulse, which pushes bodies apart without
    // adding to their velocity.
    info.m_splitImpulsePenetrationThreshold = 0;
    // Contacts closing slower than 2 m/s do not bounce.
    info.m_restitutionVelocityThreshold = 2.0f;
  }
  // Zero substeps puts Bullet in variable-step mode: it runs a single step of exactly kStep, with
  // no time accumulator that could make a call do no work or do it twice.
  void step() { world.stepSimulation(kStep, 0, kStep); }

  // The declaration order matters. The world keeps pointers to the four objects above it, so they
  // must be constructed before it and destroyed after it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
};

// The chain as components.
class ComponentChain {
 public:
  ComponentChain() {
    using namespace engine;
    GameObject& ground = world_.CreateGameObject("Floor");
    // The floor is 1 m thick and centred at -0.5, so its top surface is at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});
    // This is the full size; RawChain passes Bullet the half extents of the same box, 100, 0.5 and
    // 100.
    ground.AddComponent<BoxCollider>().setSize({200, 1, 200});
    Rigidbody* previous = nullptr;
    for (int i = 0; i < kBodies; ++i) {
      GameObject& go = world_.CreateGameObject("Link");
      go.transform().setPosition(LinkPosition(i));
      go.AddComponent<BoxCollider>().setSize(Vec3(kSize));
      Rigidbody& body = go.AddComponent<Rigidbody>();
      // The raw links are built with Bullet's default of no damping and are given no speed limit
      // of their own, so both are switched off here to keep the motion alike.
      body.setAngularDrag(0);
      body.setMaxAngularVelocity(math::kInfinity);
      ConfigurableJoint& joint = go.AddComponent<ConfigurableJoint>();
      // Null for link 0, the case in which RawChain pins the link to a fixed point instead of to
      // another link.
      joint.setConnectedBody(previous);
      ConfigurableJointSettings& s = joint.settings();
      // The joint sits halfway to the previous link: for link 1 at x = 0.5 the anchor is at 0.25
      // in the world.
      s.anchor = {-kSpacing * 0.5f, 0, 0};
      s.xMotion = s.yMotion = s.zMotion = ConfigurableJointMotion::Locked;
      previous = &body;
    }
  }
  // Calls the physics system directly instead of stepping the World, so the time covers physics
  // and not the World's other work.
  void step() { world_.system<engine::PhysicsWorld>().onFixedStep(kStep); }

 private:
  engine::World world_;
};

// The same chain straight on Bullet, with the solver set up alike.
class RawChain {
 public:
  // A mass of 0 makes fixed_ immovable. It is not added to the world and stays at the identity
  // transform, serving just as the other end of the first joint.
  RawChain()
      : fixed_(0, nullptr, nullptr),
        floorShape_(btVector3(100, 0.5f, 100)),
        linkShape_(btVector3(kSize * 0.5f, kSize * 0.5f, kSize * 0.5f)) {
    // Bullet takes a box's margin out of its inner extents, so the outer size stays 0.3 m.
    linkShape_.setMargin(0.03f);
    floor_.setCollisionShape(&floorShape_);
    // Placed before it is added, because adding an object computes its broadphase box from the
    // transform it has at that moment.
    floor_.getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
    raw_.world.addCollisionObject(&floor_);
    btVector3 inertia;
    linkShape_.calculateLocalInertia(1, inertia);
    btRigidBody* previous = nullptr;
    for (int i = 0; i < kBodies; ++i) {
      const engine::Vec3 p = LinkPosition(i);
      btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &linkShape_, inertia);
      ci.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      // The world and the joints keep the address of the body. Holding it through a unique_ptr
      // keeps that address valid when the vector grows.
      bodies_.push_back(std::make_unique<btRigidBody>(ci));
      btRigidBody& body = *bodies_.back();
      body.setSleepingThresholds(0.05f, 0.05f);
      raw_.world.addRigidBody(&body);
      btTransform inBody, inPrevious;
      inBody.setIdentity();
      inBody.setOrigin(btVector3(-kSpacing * 0.5f, 0, 0));
      inPrevious.setIdentity();
      // Both frames must name the same world point or the chain starts with an error to correct.
      // Link 1 at x = 0.5 gives 0.5 - 0.25 = 0.25, and link 0 gives 0 + 0.25 = 0.25. For link 0
      // the other body is fixed_ at the origin, so its local frame is already in world
      // coordinates: (-0.25, 60, 0).
      inPrevious.setOrigin(previous ? btVector3(kSpacing * 0.5f, 0, 0) : btVector3(p.x - kSpacing * 0.5f, p.y, p.z));
      btRigidBody& other = previous ? *previous : fixed_;
      joints_.push_back(std::make_unique<btGeneric6DofSpring2Constraint>(other, body, inPrevious, inBody, RO_XYZ));
      btGeneric6DofSpring2Constraint& joint = *joints_.back();
      // Equal lower and upper limits lock an axis; axes 0 to 2 are the linear ones.
      for (int axis = 0; axis < 3; ++axis) joint.setLimit(axis, 0, 0);
      // A lower limit above the upper one leaves an axis free; axes 3 to 5 are the angular ones.
      for (int axis = 3; axis < 6; ++axis) joint.setLimit(axis, 1, -1);
      // The flag turns off collisions between the two bodies the joint connects.
      raw_.world.addConstraint(&joint, true);
      previous = &body;
    }
  }
  // Members are destroyed in reverse order, so raw_ goes last and would still point at dead
  // objects if they were not removed here. Joints go first because removing one updates the bodies
  // it is attached to.
  ~RawChain() {
    for (auto& joint : joints_) raw_.world.removeConstraint(joint.get());
    for (auto& body : bodies_) raw_.world.removeRigidBody(body.get());
    raw_.world.removeCollisionObject(&floor_);
  }
  void step() { raw_.step(); }

 private:
  RawWorld raw_;
  btRigidBody fixed_;
  btBoxShape floorShape_;
  btBoxShape linkShape_;
  btCollisionObject floor_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints_;
};

// ---- Boxes dropped in towers of four onto a floor ----

constexpr int kTowerHeight = 4;
constexpr int kDropSteps = 100;

// Gives box i its place in a square grid of towers. With 50 boxes there are (50 + 3) / 4 = 13
// towers on a grid ceil(sqrt(13)) = 4 wide; box 49 is level 1 of tower 12, so it starts at x = 0,
// y = 2.2, z = 4.5. When the count is no multiple of four, the last tower is shorter.
engine::Vec3 BoxStart(int i, int count) {
  const int towers = (count + kTowerHeight - 1) / kTowerHeight;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(towers))));
  const int tower = i / kTowerHeight;
  const int level = i % kTowerHeight;
  return {1.5f * static_cast<float>(tower % side), 1.0f + 1.2f * static_cast<float>(level),
          1.5f * static_cast<float>(tower / side)};
}

class ComponentBoxes {
 public:
  explicit ComponentBoxes(int count) {
    using namespace engine;
    GameObject& ground = world_.CreateGameObject("Floor");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({400, 1, 400});
    for (int i = 0; i < count; ++i) {
      GameObject& go = world_.CreateGameObject("Box");
      go.transform().setPosition(BoxStart(i, count));
      go.AddComponent<BoxCollider>();
      bodies_.push_back(&go.AddComponent<Rigidbody>());
    }
  }
  void step() { world_.system<engine::PhysicsWorld>().onFixedStep(kStep); }
  // Passes the same count as the constructor did, so the boxes return to exactly their first
  // layout, at rest.
  void drop() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
      engine::Rigidbody& body = *bodies_[i];
      body.transform().SetPositionAndRotation(BoxStart(static_cast<int>(i), static_cast<int>(bodies_.size())),
                                              engine::math::kIdentity);
      body.setVelocity({0, 0, 0});
      body.setAngularVelocity({0, 0, 0});
    }
  }

 private:
  engine::World world_;
  // Not owned: the components belong to game objects in world_.
  std::vector<engine::Rigidbody*> bodies_;
};

class RawBoxes {
 public:
  explicit RawBoxes(int count) : floorShape_(btVector3(200, 0.5f, 200)), boxShape_(btVector3(0.5f, 0.5f, 0.5f)) {
    boxShape_.setMargin(0.04f);
    floor_.setCollisionShape(&floorShape_);
    floor_.getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
    // Bullet multiplies the friction of the two touching bodies, so sqrt(0.6) on the floor and on
    // the boxes gives 0.6 at the contact.
    floor_.setFriction(kRawFriction);
    raw_.world.addCollisionObject(&floor_);
    btVector3 inertia;
    boxShape_.calculateLocalInertia(1, inertia);
    for (int i = 0; i < count; ++i) {
      btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, &boxShape_, inertia);
      ci.m_friction = kRawFriction;
      bodies_.push_back(std::make_unique<btRigidBody>(ci));
      btRigidBody& body = *bodies_.back();
      body.setSleepingThresholds(0.05f, 0.05f);
      raw_.world.addRigidBody(&body);
    }
    // The bodies were all built at the origin, so they have to be spread out before the first
    // step.
    drop();
  }
  ~RawBoxes() {
    for (auto& body : bodies_) raw_.world.removeRigidBody(body.get());
    raw_.world.removeCollisionObject(&floor_);
  }
  void step() { raw_.step(); }
  void drop() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
      btRigidBody& body = *bodies_[i];
      const engine::Vec3 p = BoxStart(static_cast<int>(i), static_cast<int>(bodies_.size()));
      btTransform pose;
      pose.setIdentity();
      pose.setOrigin(btVector3(p.x, p.y, p.z));
      body.setCenterOfMassTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      // A box that has settled may be asleep, and Bullet does not simulate sleeping bodies:
      // without this it would hang at its start height.
      body.activate(true);
      // Brings the broadphase box to the new pose at once, since the one it holds still surrounds
      // the old place.
      raw_.world.updateSingleAabb(&body);
    }
  }

 private:
  RawWorld raw_;
  btBoxShape floorShape_;
  btBoxShape boxShape_;
  btCollisionObject floor_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// Both sides step in turn; the counter is the first's time over the
// second's for the same motion. Each side is dropped again every
// kDropSteps steps, outside the timing.
template <class Component, class Raw, class... Args>
void TimeRatio(benchmark::State& state, Args... args) {
  using Clock = std::chrono::steady_clock;
  Component components(args...);
  // Built from the same arguments as the component side, which is why a pair's constructors must
  // take the same parameters.
  Raw raw(args...);
  double componentSeconds = 0;
  double rawSeconds = 0;
  long steps = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    components.step();
    const auto t1 = Clock::now();
    raw.step();
    const auto t2 = Clock::now();
    const double c = std::chrono::duration<double>(t1 - t0).count();
    componentSeconds += c;
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    // Reports the component side alone as the iteration's time; the raw side shows up just in the
    // ratio.
    state.SetIterationTime(c);
    // The chains have no drop(), so for them this branch is left out at compile time.
    if constexpr (requires { components.drop(); }) {
      if (++steps % kDropSteps == 0) {
        components.drop();
        raw.drop();
      }
    }
  }
  // A value of 1.2 means the component layer took 20% longer in total than bare Bullet. The check
  // avoids dividing by zero.
  state.counters["overhead_ratio"] = rawSeconds > 0 ? componentSeconds / rawSeconds : 0;
}

template <class Scene>
void TimeSteps(benchmark::State& state, Scene& scene) {
  long steps = 0;
  for (auto _ : state) {
    scene.step();
    if constexpr (requires { scene.drop(); }) {
      if (++steps % kDropSteps == 0) {
        // Here the library's own timer is running, so it has to be stopped around the drop, unlike
        // in TimeRatio.
        state.PauseTiming();
        scene.drop();
        state.ResumeTiming();
      }
    }
  }
}

void BM_ComponentLayerStep(benchmark::State& state) {
  // The chain is not reset between iterations: it goes on swinging from where the last step left
  // it, so the mean covers the whole motion.
  ComponentChain chain;
  for (auto _ : state) chain.step();
}
BENCHMARK(BM_ComponentLayerStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
  RawChain chain;
  for (auto _ : state) chain.step();
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

void BM_StepOverheadRatio(benchmark::State& state) { TimeRatio<ComponentChain, RawChain>(state); }
// Manual time is needed for the value given to SetIterationTime to be used.
BENCHMARK(BM_StepOverheadRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BoxesComponentStep(benchmark::State& state) {
  ComponentBoxes boxes(static_cast<int>(state.range(0)));
  TimeSteps(state, boxes);
}
BENCHMARK(BM_BoxesComponentStep)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BoxesRawStep(benchmark::State& state) {
  RawBoxes boxes(static_cast<int>(state.range(0)));
  TimeSteps(state, boxes);
}
BENCHMARK(BM_BoxesRawStep)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_BoxesOverheadRatio(benchmark::State& state) {
  // The one argument, the box count, goes to both constructors.
  TimeRatio<ComponentBoxes, RawBoxes>(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_BoxesOverheadRatio)
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int count : {50, 100, 200, 400, 800}) b->Arg(count);
    })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
