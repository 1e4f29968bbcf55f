#pragma once
// Storage for one World's Bullet bodies side by side in chunks, so that the
// simulation's passes over its bodies walk memory in order, as they would
// over an array, instead of hopping between bodies allocated among the
// scene's other objects (internal to the physics module). A body's place is
// reused once it is released; the pool must outlive the bodies it made.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class BodyPool {
 public:
  struct Release {
    BodyPool* pool = nullptr;
    void operator()(btRigidBody* body) const { pool->release(body); }
  };
  using Body = std::unique_ptr<btRigidBody, Release>;

  BodyPool() = default;
  BodyPool(const BodyPool&) = delete;
  BodyPool& operator=(const BodyPool&) = delete;

  Body make(const btRigidBody::btRigidBodyConstructionInfo& info);

 private:
  static constexpr size_t kChunk = 64;  // bodies per chunk
  struct alignas(alignof(btRigidBody) > 16 ? alignof(btRigidBody) : 16) Place {
    unsigned char bytes[sizeof(btRigidBody)];
  };

  void release(btRigidBody* body);

  std::vector<std::unique_ptr<Place[]>> chunks_;
  std::vector<Place*> free_;  // last released first
};

}  // namespace engine
