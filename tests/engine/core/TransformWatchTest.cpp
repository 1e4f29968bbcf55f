#include "engine/core/TransformWatch.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Root > Middle > Leaf, with a Sibling under Middle and a Child under Leaf;
// Elsewhere is a second root.
struct Chain {
  World world;
  Transform& root = world.CreateGameObject("Root").transform();
  Transform& middle = world.CreateGameObject("Middle", &root).transform();
  Transform& leaf = world.CreateGameObject("Leaf", &middle).transform();
  Transform& sibling = world.CreateGameObject("Sibling", &middle).transform();
  Transform& child = world.CreateGameObject("Child", &leaf).transform();
  Transform& elsewhere = world.CreateGameObject("Elsewhere").transform();
};

}  // namespace

// The watch on Leaf sees every write on Leaf and above it, and none beside
// or below it; watching up to Middle only (excluded) ignores Middle and Root.
TEST(TransformWatchTest, SeesWritesOnTheChainAndNothingElse) {
  struct Case {
    const char* name;
    void (*write)(Chain& c);
    bool seenToRoot;
    bool seenToMiddle;
  };
  const Case cases[] = {
      {"nothing", [](Chain&) {}, false, false},
      {"leaf moved", [](Chain& c) { c.leaf.setLocalPosition({1, 0, 0}); }, true, true},
      {"leaf scaled", [](Chain& c) { c.leaf.setLocalScale({2, 1, 1}); }, true, true},
      {"middle turned", [](Chain& c) { c.middle.setLocalRotation(math::Euler(0, 10, 0)); }, true, false},
      {"root moved", [](Chain& c) { c.root.setPosition({0, 5, 0}); }, true, false},
      {"sibling moved", [](Chain& c) { c.sibling.setLocalPosition({1, 0, 0}); }, false, false},
      {"child moved", [](Chain& c) { c.child.setLocalPosition({1, 0, 0}); }, false, false},
      {"elsewhere moved", [](Chain& c) { c.elsewhere.setLocalPosition({1, 0, 0}); }, false, false},
      {"leaf reparented", [](Chain& c) { c.leaf.SetParent(&c.elsewhere); }, true, true},
      {"middle reparented", [](Chain& c) { c.middle.SetParent(&c.elsewhere); }, true, false},
      {"root parented", [](Chain& c) { c.root.SetParent(&c.elsewhere); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chain chain;
    TransformWatch toRoot;
    TransformWatch toMiddle;
    toRoot.remember(chain.leaf);
    toMiddle.remember(chain.leaf, &chain.middle);
    ASSERT_TRUE(toRoot.unchanged(chain.leaf));
    ASSERT_TRUE(toMiddle.unchanged(chain.leaf, &chain.middle));
    c.write(chain);
    EXPECT_EQ(!toRoot.unchanged(chain.leaf), c.seenToRoot);
    EXPECT_EQ(!toMiddle.unchanged(chain.leaf, &chain.middle), c.seenToMiddle);
    toRoot.remember(chain.leaf);
    EXPECT_TRUE(toRoot.unchanged(chain.leaf));
  }
}

// Until a chain is remembered, after forget, and for chains too deep to
// remember (or a `stop` that is not an ancestor), the watch says changed:
// the reader then compares the values itself.
TEST(TransformWatchTest, UnknownChainsCountAsChanged) {
  World world;
  Transform* t = &world.CreateGameObject("Level0").transform();
  TransformWatch watch;
  EXPECT_FALSE(watch.unchanged(*t));
  watch.remember(*t);
  EXPECT_TRUE(watch.unchanged(*t));
  watch.forget();
  EXPECT_FALSE(watch.unchanged(*t));

  for (int level = 1; level < TransformWatch::kMaxDepth; ++level) {
    t = &world.CreateGameObject("Level", t).transform();
  }
  watch.remember(*t);
  EXPECT_TRUE(watch.unchanged(*t)) << "a chain of exactly the deepest remembered length";
  Transform& deeper = world.CreateGameObject("Deeper", t).transform();
  watch.remember(deeper);
  EXPECT_FALSE(watch.unchanged(deeper));

  Transform& stranger = world.CreateGameObject("Stranger").transform();
  watch.remember(*t, &stranger);
  EXPECT_FALSE(watch.unchanged(*t, &stranger));
}
