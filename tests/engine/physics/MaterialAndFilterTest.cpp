/*
 * Checks how two friction values combine, how material edits reach the simulation and how
 * collision filters switch contacts off. The combining rule is checked by a direct call; the other
 * tests build a scene on floor(), step it and read velocities or heights. Friction shows as speed
 * lost by a sliding box, a filtered contact as a box below the floor.
 */
#include "PhysicsScene.h"

using namespace engine;
using engine::testing::PhysicsScene;

namespace {

struct MaterialAndFilterTest : PhysicsScene {
  // A 1 m box sliding along x at 5 m/s on the floor, both of `material`.
  Rigidbody& slider(const std::shared_ptr<PhysicMaterial>& material, float z = 0) {
    Rigidbody& box = dynamicBox("Slider", {0, 0.5f, z});
    box.GetComponent<Collider>()->setSharedMaterial(material);
    box.setVelocity({5, 0, 0});
    return box;
  }
};

}  // namespace

TEST(PhysicMaterialCombineTest, HigherPriorityModeWins) {
  using C = PhysicMaterialCombine;
  // The mixed rows rank the modes Average, Minimum, Multiply, Maximum, weakest first, whichever
  // side holds the stronger one. With 0.2 and 0.8, Multiply beats Minimum and gives 0.16 rather
  // than 0.2.
  struct Case {
    C a, b;
    float expected;
  } cases[] = {
      {C::Average, C::Average, 0.5f},
      {C::Average, C::Minimum, 0.2f},
      {C::Multiply, C::Minimum, 0.16f},
      {C::Maximum, C::Multiply, 0.8f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected);
}

// Tolerances: 0.05 m/s while frictionless; 0.3 m/s for the deceleration
// (mu g = 9.81 m/s^2 over 0.2 s gives 3.04 m/s).
TEST_F(MaterialAndFilterTest, FrictionEditedBetweenStepsTakesEffectAtOnce) {
  auto ice = std::make_shared<PhysicMaterial>(PhysicMaterial{"Ice", 0, 0});
  floor().GetComponent<Collider>()->setSharedMaterial(ice);
  Rigidbody& box = slider(ice);
  steps(10);
  EXPECT_NEAR(box.velocity().x, 5, 0.05f);

  // The contact is ten steps old by now, so a friction value kept from its beginning would fail
  // the check below.
  ice->dynamicFriction = 1;
  ice->staticFriction = 1;
  steps(10);
  EXPECT_NEAR(box.velocity().x, 5 - 9.81f * 10 * kStep, 0.3f);
}

TEST_F(MaterialAndFilterTest, OwnMaterialInstanceLeavesTheSharedOneAlone) {
  auto rubber = std::make_shared<PhysicMaterial>(PhysicMaterial{"Rubber", 1, 1});
  floor().GetComponent<Collider>()->setSharedMaterial(rubber);
  Rigidbody& gripping = slider(rubber, 0);
  Rigidbody& sliding = slider(rubber, 3);
  PhysicMaterial& own = sliding.GetComponent<Collider>()->material();
  own.dynamicFriction = own.staticFriction = 0;
  // The floor keeps friction 1, so the box slides freely only if the pair takes min(0, 1) = 0; an
  // average would leave 0.5.
  own.frictionCombine = PhysicMaterialCombine::Minimum;
  EXPECT_NE(sliding.GetComponent<Collider>()->sharedMaterial(), rubber);
  EXPECT_FLOAT_EQ(rubber->dynamicFriction, 1);
  steps(15);
  EXPECT_NEAR(sliding.velocity().x, 5, 0.05f);
  // Full grip over 15 steps takes off 9.81 * 0.3 = 2.94 m/s, leaving about 2.06.
  EXPECT_LT(gripping.velocity().x, 2.5f);
}

TEST_F(MaterialAndFilterTest, IgnoredPairFallsThrough) {
  Collider& ground = *floor().GetComponent<Collider>();
  Rigidbody& box = dynamicBox("Box", {0, 1, 0});
  Rigidbody& other = dynamicBox("Other", {3, 1, 0});
  physics().IgnoreCollision(*box.GetComponent<Collider>(), ground);
  // The arguments are swapped on purpose: an ignored pair has no order.
  EXPECT_TRUE(physics().GetIgnoreCollision(ground, *box.GetComponent<Collider>()));
  steps(40);
  EXPECT_LT(box.transform().position().y, -1);
  EXPECT_NEAR(other.transform().position().y, 0.5f, 0.02f) << "other pairs still collide";
}

TEST_F(MaterialAndFilterTest, LayerMatrixAppliesPerColliderOfACompoundBody) {
  GameObject& ground = floor();
  ground.setLayer(9);
  physics().IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(9, 8));

  // A body on layer 8 falls through; a body whose lower part is on layer 8
  // lands on its upper part, which is on layer 0.
  Rigidbody& ghost = dynamicBox("Ghost", {5, 1, 0});
  ghost.gameObject().setLayer(8);
  Rigidbody& lander = dynamicBox("Lander", {0, 3, 0});
  GameObject& foot = world.CreateGameObject("Foot", &lander.transform());
  foot.transform().setLocalPosition({0, -2, 0});
  foot.setLayer(8);
  foot.AddComponent<BoxCollider>();
  // If the foot collided, the lander would stop near y = 2.5; if the foot's layer counted for the
  // whole body, the lander would fall through.
  steps(60);
  EXPECT_LT(ghost.transform().position().y, -1);
  EXPECT_NEAR(lander.transform().position().y, 0.5f, 0.05f);
}
