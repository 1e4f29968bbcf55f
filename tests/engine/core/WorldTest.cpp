/*
 * Covers what a World owns: object searches, per-world statics, random numbers, fixed steps and
 * handles. Marker components carry an id to show which object a search returned, and an update
 * count to show which world was stepped. Nothing is shared between worlds, so two can run side by
 * side in one process.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

class Marker : public Behaviour {
 public:
  Marker(GameObject& go, int id) : Behaviour(go), id(id) {}
  int id;
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

// Serves as a key for statics<OwnerSlot>(), which keeps a separate instance in each world.
struct OwnerSlot {
  Handle<Marker> owner;
};

}  // namespace

TEST(WorldTest, SearchesFollowCreationOrderAndActivity) {
  World world;
  auto& a = world.CreateGameObject("A");
  a.setTag("Spawner");
  a.AddComponent<Marker>(1);
  auto& b = world.CreateGameObject("B");
  b.setTag("Spawner");
  b.AddComponent<Marker>(2);
  auto& c = world.CreateGameObject("C", &b.transform());
  c.setTag("Spawner");
  c.AddComponent<Marker>(3);

  EXPECT_EQ(world.FindWithTag("Spawner"), &a);
  EXPECT_EQ(world.FindObjectOfType<Marker>()->id, 1);
  // `a` is first in creation order, so hiding it shows which searches skip inactive objects: those
  // move on to `b`, while the inclusive ones still return `a`.
  a.SetActive(false);
  EXPECT_EQ(world.FindWithTag("Spawner"), &b);
  EXPECT_EQ(world.FindWithTagIncludingInactive("Spawner"), &a);
  EXPECT_EQ(world.FindObjectOfType<Marker>()->id, 2);
  EXPECT_EQ(world.FindObjectOfType<Marker>(true)->id, 1);
  b.SetActive(false);
  EXPECT_TRUE(world.FindGameObjectsWithTag("Spawner").empty()) << "C is inactive through its parent";
  auto all = world.FindObjectsOfType<Marker>(true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->id, 1);
  EXPECT_EQ(all[2]->id, 3);
  // The search starts at the object itself, so b's own marker comes before that of its child `c`.
  // The upward search from `c` likewise finds its own marker 3 first.
  EXPECT_EQ(b.GetComponentInChildren<Marker>(true)->id, 2);
  EXPECT_EQ(c.GetComponentInParent<Marker>()->id, 3);
}

TEST(WorldTest, TwoWorldsInOneProcessAreIsolated) {
  World host;
  World client;
  auto& hm = host.CreateGameObject("Bike").AddComponent<Marker>(1);
  client.CreateGameObject("Bike").AddComponent<Marker>(2);
  host.statics<OwnerSlot>().owner = Handle<Marker>(hm);

  EXPECT_TRUE(host.statics<OwnerSlot>().owner.alive());
  EXPECT_FALSE(client.statics<OwnerSlot>().owner.alive());
  host.step(0.01);
  host.step(0.01);
  client.step(0.01);
  EXPECT_EQ(host.FindObjectOfType<Marker>()->updates, 2);
  EXPECT_EQ(client.FindObjectOfType<Marker>()->updates, 1);
  host.time().setTimeScale(0);
  EXPECT_EQ(client.time().timeScale(), 1.0f);
  EXPECT_NE(host.random().Range(0, 1000000), -1);
}

TEST(WorldTest, RandomRangesAndSeedsAreDeterministic) {
  World a, b;
  a.random().seed(7);
  b.random().seed(7);
  for (int i = 0; i < 100; ++i) {
    const int x = a.random().Range(0, 3);
    EXPECT_EQ(x, b.random().Range(0, 3));
    EXPECT_GE(x, 0);
    // The integer range excludes its upper bound, while the float range below may reach it.
    EXPECT_LT(x, 3);
    const float f = a.random().Range(-1.0f, 1.0f);
    EXPECT_EQ(f, b.random().Range(-1.0f, 1.0f));
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  // With equal bounds the integer range is empty, and the bound itself is returned.
  EXPECT_EQ(a.random().Range(5, 5), 5);
}

TEST(WorldTest, FixedStepsCatchUpWithGameTimeAndAreCapped) {
  World world;
  int fixed = 0;
  class Counter : public Behaviour {
   public:
    Counter(GameObject& go, int* n) : Behaviour(go), n_(n) {}

   protected:
    void FixedUpdate() override {
      ++*n_;
      // During FixedUpdate deltaTime is the fixed step, not the 0.1 s or 10 s of the surrounding
      // frame.
      EXPECT_FLOAT_EQ(world().time().deltaTime(), 0.02f);
    }

   private:
    int* n_;
  };
  world.CreateGameObject("C").AddComponent<Counter>(&fixed);
  world.step(0.1);
  // 0.1 s of game time holds five fixed steps of 0.02 s.
  EXPECT_EQ(fixed, 5);
  // Uncapped, 10 s would need 500 fixed steps; 16 are run.
  world.step(10.0);  // a stall: capped at the maximum delta
  EXPECT_EQ(fixed, 5 + 16);
}

TEST(WorldTest, HandleKnowsDeathAndComparesWithNone) {
  World world;
  auto& go = world.CreateGameObject("A");
  auto& m = go.AddComponent<Marker>(1);
  Handle<Marker> h(m);
  // A handle converts to one of the base type, and the two compare equal because they refer to the
  // same component.
  Handle<Behaviour> base = h;
  EXPECT_TRUE(h == base);
  EXPECT_FALSE(h == nullptr);
  // Destroys the component alone; its game object lives on and is still queried at the end.
  world.Destroy(m);
  world.step(0.0);
  EXPECT_TRUE(h == nullptr);
  EXPECT_THROW((void)h->id, DeadHandleError);
  EXPECT_EQ(go.GetComponent<Marker>(), nullptr);
}
