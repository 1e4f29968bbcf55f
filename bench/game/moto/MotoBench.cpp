// Cost of riding bikes: N street bikes (1, 8, 32) in one World on a long flat
// road, all riding their controllers at cruising speed for the whole run.
// Before timing, the bikes ride up to cruising speed; while timed, the
// throttle key is held whenever they are slower than that and let go when
// faster, and a bike near the end of the road is moved back along it with its
// speed kept. "fallen" and "slowest" tell whether every bike still rode at
// the end of the run. "PhysicsStep" is one World frame of exactly one physics step
// (the controllers' physics step, the physics world, then their frame update);
// "Frame" is one 1/60 s frame of the World. Both report how many times
// faster than real time the World runs (x_real_time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "content/GameContent.h"
#include "content/moto/MotoTemplates.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoRagdoll.h"

using namespace engine;

namespace {

constexpr float kCruise = 22.0f;      // m/s
constexpr float kRoadHalf = 2000.0f;  // the road runs along z from -kRoadHalf to +kRoadHalf
constexpr float kTile = 100.0f;      // length of one piece of road
constexpr float kStartZ = -kRoadHalf + 100.0f;
constexpr float kWrapZ = kRoadHalf - 100.0f;

class Riders {
 public:
  explicit Riders(int count) : input_(world_) {
    world_.log().addSink(std::make_shared<CaptureLogSink>());  // keeps the console quiet
    Ridcore::RegisterGameContent(world_, {});
    // The road is laid in tiles: against one box thousands of metres long
    // the wheels' contacts lose precision, and a bike is thrown after about
    // a minute of riding.
    for (float z = -kRoadHalf; z < kRoadHalf; z += kTile) {
      GameObject& ground = world_.CreateGameObject("Chao");
      ground.transform().setPosition({0, -0.5f, z + kTile / 2});
      ground.AddComponent<BoxCollider>().setSize({800, 1, kTile});
    }
    for (int i = 0; i < count; ++i) {
      GameObject* bike = world_.Instantiate(Ridcore::MotoTemplates::kStreetBike, start(i), math::kIdentity);
      bikes_.push_back(bike->GetComponent<Ridcore::ControladorDaMoto>());
    }
    world_.step(1.0 / 60.0);
    // Up to cruising speed (at most a minute of riding).
    for (int frame = 0; frame < 3600 && meanSpeed() < kCruise; ++frame) step(1.0 / 60.0);
  }

  // One frame of the World: cruise control first, then the step.
  void step(double dt) {
    const bool throttle = meanSpeed() < kCruise;
    if (throttle != throttle_) {
      throttle ? input_.keyDown(KeyCode::UpArrow) : input_.keyUp(KeyCode::UpArrow);
      throttle_ = throttle;
    }
    wrap();
    world_.step(dt);
  }

  // Bikes whose rider has fallen, and the slowest bike's speed: a run
  // counts only while every bike still rides.
  int fallen() const {
    int count = 0;
    for (const Ridcore::ControladorDaMoto* bike : bikes_) {
      const auto* ragdoll = bike->gameObject().GetComponent<Ridcore::MotoRagdoll>();
      if (ragdoll && ragdoll->dislodged.value()) ++count;
    }
    return count;
  }
  float slowestSpeed() const {
    float slowest = bikes_.empty() ? 0.0f : 1e9f;
    for (const Ridcore::ControladorDaMoto* bike : bikes_) slowest = std::min(slowest, bike->rb ? bike->rb->velocity().z : 0.0f);
    return slowest;
  }

  float meanSpeed() const {
    float sum = 0;
    for (const Ridcore::ControladorDaMoto* bike : bikes_) sum += bike->rb ? bike->rb->velocity().z : 0.0f;
    return bikes_.empty() ? 0.0f : sum / static_cast<float>(bikes_.size());
  }

 private:
  // Eight lanes 10 m apart, rows 20 m apart: far enough that a bike that
  // wanders or slows in a wheelie does not run into its neighbours.
  static Vec3 start(int i) {
    return {static_cast<float>(i % 8) * 10 - 35, Ridcore::MotoTemplates::kWheelRadius,
            kStartZ + static_cast<float>(i / 8) * 20};
  }

  // A bike near the end of the road goes back to its lane at the start,
  // speed kept (its wheels are children of it and move along).
  void wrap() {
    for (size_t i = 0; i < bikes_.size(); ++i) {
      Transform& t = bikes_[i]->transform();
      const Vec3 p = t.position();
      if (p.z > kWrapZ) t.setPosition({start(static_cast<int>(i)).x, p.y, p.z - (kWrapZ - kStartZ)});
    }
  }

  World world_;
  InputDriver input_;
  std::vector<Ridcore::ControladorDaMoto*> bikes_;
  bool throttle_ = false;
};

void RideFor(benchmark::State& state, double frame) {
  using Clock = std::chrono::steady_clock;
  Riders riders(static_cast<int>(state.range(0)));
  const auto start = Clock::now();
  for (auto _ : state) riders.step(frame);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double game = frame * static_cast<double>(state.iterations());
  // Game seconds per second of this thread's CPU time, and of the wall clock
  // (lower on a loaded machine).
  state.counters["x_real_time"] = benchmark::Counter(game, benchmark::Counter::kIsRate);
  state.counters["x_real_time_wall"] = wall > 0 ? game / wall : 0;
  state.counters["mean_speed"] = riders.meanSpeed();
  state.counters["slowest"] = riders.slowestSpeed();
  state.counters["fallen"] = riders.fallen();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PhysicsStep(benchmark::State& state) { RideFor(state, 0.02); }
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) { RideFor(state, 1.0 / 60.0); }
BENCHMARK(BM_Frame)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
