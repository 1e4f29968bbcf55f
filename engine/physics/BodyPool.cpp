/*
 * Hands out bodies from a last-in, first-out free list and adds a chunk when it runs empty; chunks
 * stay until the pool goes, so a body's address never changes.
 */
#include "engine/physics/BodyPool.h"

#include <new>

namespace engine {

BodyPool::Body BodyPool::make(const btRigidBody::btRigidBodyConstructionInfo& info) {
  if (free_.empty()) {
    chunks_.push_back(std::make_unique<Place[]>(kChunk));
    Place* chunk = chunks_.back().get();
    // Handed out from the chunk's start.
    for (size_t i = kChunk; i-- > 0;) free_.push_back(&chunk[i]);
  }
  Place* place = free_.back();
  free_.pop_back();
  return Body(new (place->bytes) btRigidBody(info), Release{this});
}

void BodyPool::release(btRigidBody* body) {
  body->~btRigidBody();
  // The body was built at the first byte of its Place, so the two share an address.
  free_.push_back(reinterpret_cast<Place*>(body));
}

}  // namespace engine
