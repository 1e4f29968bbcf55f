/*
 * Feeds counters to a ReplayWindow in a given order, then asks whether one more would still count
 * as fresh.
 */
#include "engine/relay/ReplayWindow.h"

#include <gtest/gtest.h>

#include <vector>

using engine::relay::ReplayWindow;

namespace {

struct Case {
  const char* name;
  std::vector<uint64_t> accepted;
  uint64_t probe;
  bool fresh;
};

TEST(ReplayWindowTest, ACounterIsFreshOnlyOnceAndOnlyWithinTheWindow) {
  // With 100 as the highest, 37 is still kept and 36 is not: the window spans 64 counters, 100
  // down to 37.
  const std::vector<Case> cases = {
      {"nothing seen yet", {}, 0, true},
      {"seen", {5}, 5, false},
      {"older but unseen", {5}, 4, true},
      {"newer", {5}, 6, true},
      {"seen out of order", {10, 7}, 7, false},
      {"gap below the highest", {10, 7}, 8, true},
      {"oldest the window keeps", {100}, 37, true},
      {"just past the window", {100}, 36, false},
      {"seen before a jump that kept it", {40, 100}, 40, false},
      {"seen before a jump past the window", {1, 100}, 1, false},
      {"a far jump clears nothing new", {1, 1000}, 999, true},
  };
  for (const Case& c : cases) {
    ReplayWindow window;
    for (uint64_t counter : c.accepted) {
      // Each counter must be fresh before it is accepted, so in {10, 7} the late 7 has to pass as
      // well.
      ASSERT_TRUE(window.fresh(counter)) << c.name;
      window.accept(counter);
    }
    EXPECT_EQ(window.fresh(c.probe), c.fresh) << c.name;
  }
}

}  // namespace
