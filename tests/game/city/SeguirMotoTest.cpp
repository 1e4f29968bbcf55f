// The physics follower on a small stage: it reaches a target behind a
// house without passing through it, stops short of it, keeps its speed
// rules, and goes home when disabled.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/city/SeguirMoto.h"

namespace {

using engine::Vec3;
using Ridcore::SeguirMoto;

// A layer number, not a mask: the follower is given 1 shifted left by it.
constexpr int kHousesLayer = 8;

struct FollowerStage {
  engine::World world;
  engine::GameObject* target = nullptr;
  SeguirMoto* follower = nullptr;

  // The ground box is 1 high and centred at -0.5, so its top is y = 0. The house covers x from -3
  // to 3 and z from 9 to 11, across the straight line from the car at z = 0 to a target at z = 20.
  // The house alone is put on the houses layer.
  explicit FollowerStage(Vec3 targetAt, bool withHouse) {
    engine::GameObject& ground = world.CreateGameObject("Chao");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().setSize({200, 1, 200});
    if (withHouse) {
      engine::GameObject& house = world.CreateGameObject("Casa");
      house.setLayer(kHousesLayer);
      house.transform().setPosition({0, 2, 10});
      house.AddComponent<engine::BoxCollider>().setSize({6, 4, 2});
    }
    target = &world.CreateGameObject("Moto");
    target->setTag("Player");
    target->transform().setPosition(targetAt);
    engine::GameObject& car = world.CreateGameObject("Perseguidor");
    car.transform().setPosition({0, 0.5f, 0});
    car.AddComponent<engine::BoxCollider>().setSize({1, 1, 2});
    car.AddComponent<engine::Rigidbody>();
    follower = &car.AddComponent<SeguirMoto>();
    follower->alvosTags = {"Player"};
    follower->layerCasas = engine::LayerMask{1} << kHousesLayer;
  }
  Vec3 position() const { return follower->transform().position(); }
  // Steps are 0.02 s, so 50 of them make one second.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) world.step(0.02);
  }
};

TEST(SeguirMoto, ReachesATargetBehindAHouseWithoutPassingThroughIt) {
  FollowerStage stage({0, 0.5f, 20}, true);
  bool inside = false;
  for (int i = 0; i < 1500; ++i) {
    stage.step();
    const Vec3 p = stage.position();
    // Through the house: its centre inside the house's footprint.
    inside = inside || (std::abs(p.x) < 3 && std::abs(p.z - 10) < 1);
  }
  EXPECT_FALSE(inside);
  const Vec3 p = stage.position();
  EXPECT_LT(std::hypot(p.x, p.z - 20), 2.5f);
  EXPECT_TRUE(stage.follower->deveParar);
}

TEST(SeguirMoto, TheWantedSpeedFollowsTheDistanceAndStopsClose) {
  FollowerStage stage({0, 0.5f, 2}, false);
  // 1000 x 0.02 allows a change of 20 per step, more than the wanted 10 x 2 / 3, about 6.67.
  stage.follower->aceleracao = 1000;  // reach the wanted speed in one step
  stage.step();
  EXPECT_NEAR(stage.follower->velocidadeAtualMagnitude, 10.0f * 2 / 3, 0.3f);
  // Placed relative to where the car is now, since the first step has already moved it.
  stage.target->transform().setPosition(stage.position() + Vec3{0, 0, 1.4f});
  stage.step();
  EXPECT_TRUE(stage.follower->deveParar);
  EXPECT_FLOAT_EQ(stage.follower->velocidadeAtual.z, 0.0f);
}

TEST(SeguirMoto, WithNoActiveTargetItCoastsToAStop) {
  FollowerStage stage({0, 0.5f, 30}, false);
  stage.step(50);
  // Shows that it was moving first; otherwise the zero speed at the end would prove nothing.
  EXPECT_GT(stage.follower->velocidadeAtualMagnitude, 1);
  stage.target->SetActive(false);
  stage.step(150);
  EXPECT_FLOAT_EQ(stage.follower->velocidadeAtualMagnitude, 0.0f);
}

TEST(SeguirMoto, AZeroDesiredDistanceIsDefined) {
  FollowerStage stage({0, 0.5f, 30}, true);
  stage.follower->distanciaDesejada = 0;
  stage.step(20);
  EXPECT_FALSE(std::isnan(stage.follower->velocidadeAtualMagnitude));
  // A follower that simply stood still would pass the NaN check, so it must also be moving.
  EXPECT_GT(stage.follower->velocidadeAtualMagnitude, 0);
}

TEST(SeguirMoto, DisablingItSendsItBackToWhereItStarted) {
  FollowerStage stage({0, 0.5f, 30}, false);
  stage.step(60);
  // The car has to have left its start at z = 0, or the return below would pass without any
  // movement.
  ASSERT_GT(stage.position().z, 1);
  stage.follower->setEnabled(false);
  stage.step();
  EXPECT_NEAR(stage.position().z, 0, 0.05f);
}

}  // namespace
