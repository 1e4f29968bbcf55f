// The physics system keeps each body's per-step data in a table beside its
// list of bodies; these check that every body still gets its own simulated
// pose, and that writes to its transform still reach its own simulation,
// after the table changed under it.

#include <functional>
#include <ostream>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/CollisionListener.h"

using namespace engine;
using engine::testing::PhysicsScene;

namespace {

// Counts the contacts its object hears on its own collider, and any heard
// on another's.
class OwnContacts : public Behaviour, public CollisionListener {
 public:
  using Behaviour::Behaviour;
  void OnCollisionStay(const Collision& c) override {
    for (const ContactPoint& p : c.contacts) (&p.thisCollider->gameObject() == &gameObject() ? own : foreign)++;
  }
  int own = 0;
  int foreign = 0;
};

struct BodyTableTest;
using Change = std::function<void(BodyTableTest&, std::vector<Rigidbody*>&)>;
struct TableChange {
  const char* name;
  Change change;
  friend void PrintTo(const TableChange& c, std::ostream* os) { *os << c.name; }
};

struct BodyTableTest : PhysicsScene, ::testing::WithParamInterface<TableChange> {
  // For the changes in the table.
  using PhysicsScene::dynamicBox;
  using PhysicsScene::steps;
  using PhysicsScene::world;

  // Boxes dropped in a row from 2 m.
  std::vector<Rigidbody*> row(int count) {
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < count; ++i) {
      bodies.push_back(&dynamicBox("Box", {3.0f * static_cast<float>(i), 2, 0}));
      bodies.back()->gameObject().AddComponent<OwnContacts>();
    }
    return bodies;
  }
  // Whether a ray straight down onto the body's transform finds the body's
  // own collider at its top face.
  ::testing::AssertionResult foundWhereItsTransformIs(Rigidbody& body) {
    const Vec3 at = body.transform().position();
    RaycastHit hit;
    if (!physics().Raycast(at + Vec3(0, 3, 0), {0, -1, 0}, hit, 10)) {
      return ::testing::AssertionFailure() << "nothing under " << at.x << ", " << at.z;
    }
    if (hit.rigidbody != &body) return ::testing::AssertionFailure() << "another collider at " << at.x;
    if (std::abs(hit.point.y - (at.y + 0.5f)) > 0.02f) {
      return ::testing::AssertionFailure() << "top at " << hit.point.y << ", transform at " << at.y;
    }
    return ::testing::AssertionSuccess();
  }
};

}  // namespace

const TableChange kChanges[] = {
    {"Nothing", [](BodyTableTest&, std::vector<Rigidbody*>&) {}},
    {"SecondRemoved",
     [](BodyTableTest& t, std::vector<Rigidbody*>& bodies) {
       t.world.Destroy(*bodies[1]);
       bodies.erase(bodies.begin() + 1);
     }},
    {"FirstRemovedOneAdded",
     [](BodyTableTest& t, std::vector<Rigidbody*>& bodies) {
       t.world.Destroy(bodies[0]->gameObject());
       bodies.erase(bodies.begin());
       bodies.push_back(&t.dynamicBox("Late", {-3, 2, 0}));
       bodies.back()->gameObject().AddComponent<OwnContacts>();
     }},
    {"ThirdUnderAMovingHolder",
     [](BodyTableTest& t, std::vector<Rigidbody*>& bodies) {
       GameObject& holder = t.world.CreateGameObject("Holder");
       bodies[2]->transform().SetParent(&holder.transform());
       t.steps(2);
       holder.transform().setPosition({0, 0, 4});
     }},
    {"FourthAsleepThenWoken",
     [](BodyTableTest& t, std::vector<Rigidbody*>& bodies) {
       bodies[3]->Sleep();
       t.steps(3);
       bodies[3]->WakeUp();
     }},
    {"FirstKinematicThenDynamic",
     [](BodyTableTest& t, std::vector<Rigidbody*>& bodies) {
       bodies[0]->setIsKinematic(true);
       t.steps(3);
       bodies[0]->setIsKinematic(false);
     }},
};

TEST_P(BodyTableTest, EveryBodyKeepsItsOwnPoseAndTakesWritesAfterTheChange) {
  floor();
  std::vector<Rigidbody*> bodies = row(5);
  steps(5);
  GetParam().change(*this, bodies);
  steps(80);
  for (Rigidbody* body : bodies) {
    EXPECT_TRUE(foundWhereItsTransformIs(*body)) << body->name();
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << body->name() << " rests on the floor";
    const OwnContacts& heard = *body->gameObject().GetComponent<OwnContacts>();
    EXPECT_GT(heard.own, 0) << body->name() << " hears its contacts";
    EXPECT_EQ(heard.foreign, 0) << body->name() << " hears no other body's";
  }
  // A write to each transform reaches that body's simulation at the next step.
  for (Rigidbody* body : bodies) body->transform().setPosition(body->transform().position() + Vec3(0, 0, 10));
  steps(1);
  for (Rigidbody* body : bodies) {
    EXPECT_GT(body->transform().position().z, 9) << body->name();
    EXPECT_TRUE(foundWhereItsTransformIs(*body)) << body->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, BodyTableTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<TableChange>& info) { return info.param.name; });
