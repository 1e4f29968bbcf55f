// The tricks' guards on one bike without a network: which trick numbers
// select a trick, which value configurations are refused, and where the rest
// poses come from.

#include <gtest/gtest.h>

#include <memory>

#include "content/GameContent.h"
#include "content/moto/MotoTemplates.h"
#include "content/rider/RiderPose.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/moto/ChangeManobra.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/Manobra.h"
#include "game/moto/ManobrasController.h"
#include "game/moto/MotoProceduralIKHandler.h"

namespace {

using namespace engine;
using Ridcore::AttachedValue;
using Ridcore::Manobra;
using Ridcore::ManobrasController;
using Ridcore::MotoProceduralIKHandler;
namespace Moto = Ridcore::MotoTemplates;

class RiderPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.log().addSink(log);
    Ridcore::RegisterGameContent(world, {});
    GameObject& ground = world.CreateGameObject("Chao");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({50, 1, 50});
    bike = world.Instantiate(Moto::kStreetBike, {0, Moto::kWheelRadius, 0}, math::kIdentity);
    ASSERT_NE(bike, nullptr);
    tricks = bike->GetComponent<ManobrasController>();
    pose = bike->GetComponentInChildren<MotoProceduralIKHandler>(true);
    ASSERT_NE(tricks, nullptr);
    ASSERT_NE(pose, nullptr);
    world.step(kFrame);
  }

  int enabledTrick() const {
    int found = -1;
    for (size_t i = 0; i < tricks->manobras.size(); ++i) {
      if (tricks->manobras[i]->enabled()) found = static_cast<int>(i);
    }
    return found;
  }

  static constexpr double kFrame = 1.0 / 60.0;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  World world;
  GameObject* bike = nullptr;
  ManobrasController* tricks = nullptr;
  MotoProceduralIKHandler* pose = nullptr;
};

// `active` as it may arrive from the network: only an index into the tricks
// switches one on; anything else (below -1 too) leaves the procedural pose.
TEST_F(RiderPoseTest, OnlyATrickNumberThatIndexesTheTricksSelectsOne) {
  struct Row {
    int active;
    int expected;
  };
  for (const Row& r : {Row{1, 1}, Row{-5, -1}, Row{0, 0}, Row{2, -1}, Row{1, 1}, Row{7, -1}, Row{-2, -1},
                       Row{0, 0}, Row{-1, -1}}) {
    SCOPED_TRACE(r.active);
    tricks->active.setValue(r.active);
    world.step(kFrame);
    EXPECT_EQ(enabledTrick(), r.expected);
    EXPECT_EQ(pose->enabled(), r.expected == -1 || !tricks->trick(r.expected)->AlreadyMoved);
  }
}

// A control naming a trick the bike lacks is refused and changes nothing;
// the default -1 clears the trick.
TEST_F(RiderPoseTest, AControlNamingAMissingTrickIsRefusedAndMinusOneClears) {
  auto& control = world.CreateGameObject("Botao").AddComponent<Ridcore::ChangeManobra>();
  control.manobra = 0;
  control.SetManobra();
  EXPECT_EQ(tricks->active.value(), 0);
  for (int missing : {2, -2, -100}) {
    SCOPED_TRACE(missing);
    control.manobra = missing;
    control.SetManobra();
    EXPECT_EQ(tricks->active.value(), 0);
    EXPECT_TRUE(log->contains("não existe", LogLevel::Warning));
  }
  control.manobra = -1;
  control.SetManobra();
  EXPECT_EQ(tricks->active.value(), -1);
}

// A value configuration whose progress would divide by end - start = 0 is
// refused when the trick wakes and never poses.
TEST_F(RiderPoseTest, AValueConfigurationWhoseEndEqualsItsStartIsRefused) {
  struct Row {
    AttachedValue value;
    float start, end;
    bool dependant;
    bool valid;
  };
  int n = 0;
  for (const Row& r : {Row{AttachedValue::WheelieAngle, 10, 10, true, false},
                       Row{AttachedValue::Velocity, 3, 3, true, false},
                       Row{AttachedValue::WheelieAngle, 10, 10, false, true},
                       Row{AttachedValue::Nothing, 0, 0, false, true}, Row{AttachedValue::Velocity, 3, 9, true, true}}) {
    SCOPED_TRACE(n);
    log->clear();
    GameObject& holder = world.CreateGameObject("Espera" + std::to_string(n++), &bike->transform());
    holder.SetActive(false);  // wakes once configured
    GameObject& object = world.CreateGameObject("Manobra", &holder.transform());
    auto& trick = object.AddComponent<Manobra>();
    trick.valueAttached = {r.value, r.start, r.end, r.dependant};
    holder.SetActive(true);
    EXPECT_EQ(trick.valid(), r.valid);
    EXPECT_EQ(log->contains("fim igual ao de início", LogLevel::Error), !r.valid);
  }
}

// The rest pose is what the member had when the trick woke, not the
// procedural pose of the frame the trick is first switched on.
TEST_F(RiderPoseTest, ATricksRestPoseIsTheMembersPoseWhenItWokeNotTheProceduralOne) {
  pose->leanSidewaysAngle.setValue(35);
  bike->GetComponent<Ridcore::ControladorDaMoto>()->setEnabled(false);
  for (int i = 0; i < 10; ++i) world.step(kFrame);
  const Transform& chest = pose->chestIKTarget->transform();
  ASSERT_GT(math::Distance(chest.localPosition(), pose->chestOffset), 0.05f);  // the pose moved it

  tricks->active.setValue(1);  // first switched on now
  world.step(kFrame);
  const Ridcore::MemberConfig& member = tricks->trick(1)->members.at(1);
  ASSERT_EQ(member.objectToMove.get(), &chest);
  EXPECT_LT(math::Distance(member.firstPosition, pose->chestOffset), 1e-5f);
}

}  // namespace
