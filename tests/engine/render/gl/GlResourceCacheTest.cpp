#include "engine/render/gl/GlResourceCache.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/gl/DrawSources.h"

namespace engine {
namespace {

// Stands in for a GPU copy: counts how it was made and refreshed.
struct FakeGpuCopy {
  explicit FakeGpuCopy(const MeshSource& s) : revision(s.revision) { ++made; }
  void upload(const MeshSource& s) {
    revision = s.revision;
    ++uploads;
  }
  uint64_t revision;
  int uploads = 0;
  static inline int made = 0;
};

class GlResourceCacheTest : public ::testing::Test {
 protected:
  // The counter is static and outlives a fixture, so it is reset for each test.
  GlResourceCacheTest() { FakeGpuCopy::made = 0; }
  static MeshSource source(uint64_t key, uint64_t revision, const std::shared_ptr<int>& owner) {
    MeshSource s;
    s.key = key;
    s.revision = revision;
    s.owner = owner;
    return s;
  }
  GlResourceCache<FakeGpuCopy, MeshSource> cache;
};

TEST_F(GlResourceCacheTest, MadeOnceAndRefreshedOnANewRevision) {
  auto owner = std::make_shared<int>(0);
  // The reference is used across later lookups, which requires the cache to refresh the entry in
  // place.
  FakeGpuCopy& a = cache.get(source(1, 1, owner));
  EXPECT_EQ(&cache.get(source(1, 1, owner)), &a);
  EXPECT_EQ(a.uploads, 0);
  cache.get(source(1, 2, owner));
  EXPECT_EQ(a.uploads, 1);
  EXPECT_EQ(a.revision, 2u);
  EXPECT_EQ(FakeGpuCopy::made, 1);
}

TEST_F(GlResourceCacheTest, ANewOwnerAtAReusedAddressIsUploadedAgain) {
  auto first = std::make_shared<int>(0);
  FakeGpuCopy& copy = cache.get(source(7, 1, first));
  // The first object is gone, so only the owner can tell the two apart; comparing key and revision
  // alone would keep stale contents.
  first.reset();
  auto second = std::make_shared<int>(0);  // same key, same revision, different object
  cache.get(source(7, 1, second));
  EXPECT_EQ(copy.uploads, 1);
}

TEST_F(GlResourceCacheTest, UnusedCopiesAreDroppedAfterTheKeepPeriod) {
  auto owner = std::make_shared<int>(0);
  cache.get(source(1, 1, owner));
  cache.get(source(2, 1, owner));
  // Key 2 was used in the first of these frames, so after the loop it has been idle for two, which
  // a keep period of 2 still allows.
  for (int frame = 0; frame < 3; ++frame) {
    cache.get(source(1, 1, owner));
    cache.endFrame(2);
  }
  EXPECT_EQ(cache.size(), 2u);
  cache.get(source(1, 1, owner));
  cache.endFrame(2);
  EXPECT_EQ(cache.size(), 1u);  // key 2 went unused for three frames
}

}  // namespace
}  // namespace engine
