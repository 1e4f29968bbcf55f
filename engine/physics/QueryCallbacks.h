#pragma once
// Bullet result callbacks of the physics queries (internal to the physics
// module). Each maps Bullet's object and child index to the collider and
// keeps only hits on colliders the `accept` predicate allows.

#include <functional>
#include <vector>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

using ColliderPredicate = std::function<bool(const Collider&)>;

// The collider of a hit on `object`'s child `childIndex`, or null.
Collider* HitCollider(const btCollisionObject* object, int childIndex);

// Bullet's world ray test, except that boxes (a body's box children too)
// are intersected exactly: Bullet's convex ray cast drifts by millimetres on
// boxes a hundred metres wide and misses outright on wider ones. Other
// shapes go through Bullet.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);

// Ray hits: the closest one, or the nearest per collider when collecting all.
// Objects none of whose colliders is on one of `layers` are passed over
// before their shapes are tested.
class RayHits : public btCollisionWorld::RayResultCallback {
 public:
  RayHits(const Vec3& from, const Vec3& to, ColliderPredicate accept, bool collectAll, LayerMask layers = kAllLayers);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

  bool found() const { return !hits_.empty(); }
  // Nearest first.
  std::vector<RaycastHit> hits() const;

 private:
  btVector3 from_, to_;
  float length_;
  ColliderPredicate accept_;
  bool collectAll_;
  LayerMask layers_;
  std::vector<RaycastHit> hits_;
};

// The closest hit of a convex sweep that blocks the motion (a surface the
// shape moves away from or along does not).
class SweepHit : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepHit(const Vec3& from, const Vec3& to, ColliderPredicate accept);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

  bool found() const { return found_; }
  const RaycastHit& hit() const { return hit_; }

 private:
  Vec3 from_, direction_;
  float length_;
  ColliderPredicate accept_;
  bool found_ = false;
  RaycastHit hit_;
};

// Colliders penetrating or touching a probe object, with the push that
// moves the probe out of the deepest penetration.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const btCollisionObject& probe, ColliderPredicate accept);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                           const btCollisionObjectWrapper* wrap1, int part1, int index1) override;

  const std::vector<Collider*>& colliders() const { return colliders_; }
  Vec3 deepestPush() const { return deepestPush_; }

 private:
  const btCollisionObject& probe_;
  ColliderPredicate accept_;
  std::vector<Collider*> colliders_;
  Vec3 deepestPush_{0, 0, 0};
  float deepest_ = 0;
};

}  // namespace engine
