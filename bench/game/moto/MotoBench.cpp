// Cost of riding bikes: N street bikes (1, 8, 32) in one World on flat
// ground, all at full throttle through their throttle key. "PhysicsStep" is
// one step of the physics world with those bikes; "Frame" is one 1/60 s frame
// of the World (the bikes' physics step when due, their frame update, the UI
// and input). Every 10 s of game time the bikes are put back at the start.
#include <benchmark/benchmark.h>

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

using namespace engine;

namespace {

class Riders {
 public:
  explicit Riders(int count) {
    world_.log().addSink(std::make_shared<CaptureLogSink>());  // keeps the console quiet
    Ridcore::RegisterGameContent(world_, {});
    GameObject& ground = world_.CreateGameObject("Chao");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({500, 1, 500});
    for (int i = 0; i < count; ++i) {
      GameObject* bike = world_.Instantiate(Ridcore::MotoTemplates::kStreetBike, start(i), math::kIdentity);
      bikes_.push_back(bike->GetComponent<Ridcore::ControladorDaMoto>());
    }
    InputDriver(world_).keyDown(KeyCode::UpArrow);
    world_.step(kFrame);
  }

  World& world() { return world_; }

  void frame() {
    world_.step(kFrame);
    if (++frames_ % 600 == 0) reset();
  }

  void reset() {
    for (size_t i = 0; i < bikes_.size(); ++i) {
      bikes_[i]->transform().SetPositionAndRotation(start(static_cast<int>(i)), math::kIdentity);
      for (Rigidbody* body : bikes_[i]->gameObject().GetComponentsInChildren<Rigidbody>()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
      }
    }
  }

  static constexpr double kFrame = 1.0 / 60.0;

 private:
  static Vec3 start(int i) { return {static_cast<float>(i % 8) * 6 - 21, Ridcore::MotoTemplates::kWheelRadius,
                                     -200.0f + static_cast<float>(i / 8) * 6}; }

  World world_;
  std::vector<Ridcore::ControladorDaMoto*> bikes_;
  long frames_ = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
  Riders riders(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = riders.world().system<PhysicsWorld>();
  long steps = 0;
  for (auto _ : state) {
    physics.onFixedStep(0.02f);
    if (++steps % 500 == 0) {
      state.PauseTiming();
      riders.reset();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(8)->Arg(32);

void BM_Frame(benchmark::State& state) {
  Riders riders(static_cast<int>(state.range(0)));
  for (auto _ : state) riders.frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(8)->Arg(32);

}  // namespace
