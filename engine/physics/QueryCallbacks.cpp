#include "engine/physics/QueryCallbacks.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionOwner.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

RaycastHit MakeHit(Collider& collider, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit hit;
  hit.point = point;
  hit.normal = math::Normalized(normal);
  hit.distance = distance;
  hit.collider = &collider;
  hit.rigidbody = collider.attachedRigidbody();
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &collider.transform();
  return hit;
}

// Only objects of this module carry an owner.
bool IsOurs(const btBroadphaseProxy* proxy) {
  return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer() != nullptr;
}

}  // namespace

Collider* HitCollider(const btCollisionObject* object, int childIndex) {
  const auto* owner = object ? static_cast<const CollisionOwner*>(object->getUserPointer()) : nullptr;
  return owner ? owner->collider(childIndex) : nullptr;
}

// ---------------------------------------------------------------- rays

RayHits::RayHits(const Vec3& from, const Vec3& to, ColliderPredicate accept, bool collectAll)
    : from_(bullet::ToBt(from)),
      to_(bullet::ToBt(to)),
      length_(math::Distance(from, to)),
      accept_(std::move(accept)),
      collectAll_(collectAll) {}

bool RayHits::needsCollision(btBroadphaseProxy* proxy) const { return IsOurs(proxy); }

btScalar RayHits::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
  const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  Collider* collider = HitCollider(result.m_collisionObject, child);
  if (!collider || !accept_(*collider)) return m_closestHitFraction;
  const btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  const float fraction = result.m_hitFraction;
  RaycastHit hit =
      MakeHit(*collider, bullet::FromBt(from_.lerp(to_, fraction)), bullet::FromBt(normal), fraction * length_);
  if (!collectAll_) {
    hits_.assign(1, hit);
    m_closestHitFraction = fraction;
    m_collisionObject = result.m_collisionObject;
    return fraction;
  }
  auto same = std::find_if(hits_.begin(), hits_.end(), [&](const RaycastHit& h) { return h.collider == collider; });
  if (same == hits_.end()) {
    hits_.push_back(hit);
  } else if (hit.distance < same->distance) {
    *same = hit;
  }
  m_collisionObject = result.m_collisionObject;
  return m_closestHitFraction;
}

std::vector<RaycastHit> RayHits::hits() const {
  std::vector<RaycastHit> sorted = hits_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return sorted;
}

// ---------------------------------------------------------------- sweeps

SweepHit::SweepHit(const Vec3& from, const Vec3& to, ColliderPredicate accept)
    : from_(from),
      direction_(math::Normalized(to - from)),
      length_(math::Distance(from, to)),
      accept_(std::move(accept)) {}

bool SweepHit::needsCollision(btBroadphaseProxy* proxy) const { return IsOurs(proxy); }

btScalar SweepHit::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) {
  const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
  Collider* collider = HitCollider(result.m_hitCollisionObject, child);
  if (!collider || !accept_(*collider)) return m_closestHitFraction;
  const btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  const Vec3 n = bullet::FromBt(normal);
  if (math::Dot(n, direction_) >= -1e-4f) return m_closestHitFraction;  // not in the way
  if (result.m_hitFraction >= m_closestHitFraction && found_) return m_closestHitFraction;
  m_closestHitFraction = result.m_hitFraction;
  hit_ = MakeHit(*collider, bullet::FromBt(result.m_hitPointLocal), n, result.m_hitFraction * length_);
  found_ = true;
  return m_closestHitFraction;
}

// ---------------------------------------------------------------- overlaps

OverlapCollector::OverlapCollector(const btCollisionObject& probe, ColliderPredicate accept)
    : probe_(probe), accept_(std::move(accept)) {}

bool OverlapCollector::needsCollision(btBroadphaseProxy* proxy) const {
  return proxy->m_clientObject != &probe_ && IsOurs(proxy);
}

btScalar OverlapCollector::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                                           int index0, const btCollisionObjectWrapper* wrap1, int, int index1) {
  if (point.getDistance() > 0) return 0;
  const bool probeIs0 = wrap0->getCollisionObject() == &probe_;
  const btCollisionObject* other = probeIs0 ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
  Collider* collider = HitCollider(other, probeIs0 ? index1 : index0);
  if (!collider || !accept_(*collider)) return 0;
  if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) colliders_.push_back(collider);
  // The normal points from body 1 toward body 0; push the probe away from the other.
  const Vec3 towardProbe = bullet::FromBt(probeIs0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
  if (point.getDistance() < deepest_) {
    deepest_ = point.getDistance();
    deepestPush_ = towardProbe * -point.getDistance();
  }
  return 0;
}

}  // namespace engine
