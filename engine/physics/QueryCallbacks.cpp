/*
 * Runs rays, sweeps and overlap tests through Bullet and turns what Bullet reports into engine
 * hits and colliders. A ray goes from RayTest through the broadphase to RayTestShape, which tests
 * each shape and hands hits to the callback's addSingleResult. The index of a compound's child
 * travels in m_triangleIndex, and HitCollider uses it to find which collider of a body was struck.
 * Each collector then asks its accept_ predicate about that collider before recording anything.
 * The shared pruning value is m_closestHitFraction: a collector lowers it only for a hit it keeps,
 * so refused colliders never hide those behind them.
 */
#include "engine/physics/QueryCallbacks.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionOwner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeUtil.h"

namespace engine {

namespace {

RaycastHit MakeHit(Collider& collider, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit hit;
  hit.point = point;
  hit.normal = math::Normalized(normal);
  hit.distance = distance;
  hit.collider = &collider;
  hit.rigidbody = collider.attachedRigidbody();
  // A collider attached to a body reports the body's transform, not its own; hit.collider still
  // identifies the exact part that was struck.
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &collider.transform();
  return hit;
}

// Only objects of this module carry an owner.
bool IsOurs(const btBroadphaseProxy* proxy) {
  return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer() != nullptr;
}

// Passes hits on a compound's child on with the child's index.
class ChildRayResults : public btCollisionWorld::RayResultCallback {
 public:
  ChildRayResults(btCollisionWorld::RayResultCallback& parent, int child) : parent_(parent) {
    info_.m_shapePart = -1;
    info_.m_triangleIndex = child;
    // The wrapper starts from the parent's limit and flags, since Bullet reads them from the
    // callback it is given: without them a child would be tested over the full ray and with the
    // default ray cast.
    m_closestHitFraction = parent.m_closestHitFraction;
    m_flags = parent.m_flags;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Replaces whatever shape info Bullet supplied, so a mesh child arrives with its child index
    // and not a triangle number.
    result.m_localShapeInfo = &info_;
    const btScalar fraction = parent_.addSingleResult(result, normalInWorldSpace);
    // Copied back from the parent and not taken from the result: the parent may have refused the
    // hit and left its limit where it was.
    m_closestHitFraction = parent_.m_closestHitFraction;
    return fraction;
  }

 private:
  btCollisionWorld::RayResultCallback& parent_;
  btCollisionWorld::LocalShapeInfo info_;
};

// Tests the ray against `shape` of `object` placed at `pose`; `child` is the
// compound child index it belongs to, or -1.
void RayTestShape(btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose, int child,
                  const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      btScalar fraction = 0;
      btVector3 normal;
      // Moving the segment into the box's frame keeps the box axis-aligned, and a rigid transform
      // leaves the fraction along the segment unchanged. A hit at the same fraction as the current
      // closest is dropped, so the first of two equal hits stays.
      if (!SegmentEntersBox(pose.invXform(from), pose.invXform(to), half, fraction, normal) ||
          fraction >= callback.m_closestHitFraction) {
        return;
      }
      btCollisionWorld::LocalShapeInfo info{-1, child};
      btCollisionWorld::LocalRayResult result(&object, child >= 0 ? &info : nullptr, pose.getBasis() * normal,
                                              fraction);
      // The normal is already in world space. Had it been left local, addSingleResult would turn
      // it by the object's rotation alone and miss the child's own rotation, which only `pose`
      // includes.
      callback.addSingleResult(result, true);
      return;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        // Nested compounds keep the outermost index: if child 2 of a body is itself a compound of
        // three shapes, all three report 2. Poses multiply on the way down, so each shape is
        // tested where it really stands.
        RayTestShape(object, *compound.getChildShape(i), pose * compound.getChildTransform(i), child >= 0 ? child : i,
                     from, to, callback);
      }
      return;
    }
    default: {
      const btTransform fromPose(btMatrix3x3::getIdentity(), from);
      const btTransform toPose(btMatrix3x3::getIdentity(), to);
      if (child < 0) {
        btCollisionWorld::rayTestSingle(fromPose, toPose, &object, &shape, pose, callback);
      } else {
        ChildRayResults results(callback, child);
        btCollisionWorld::rayTestSingle(fromPose, toPose, &object, &shape, pose, results);
      }
      return;
    }
  }
}

// Visits the objects whose bounds the ray crosses.
class RayTraversal : public btBroadphaseRayCallback {
 public:
  RayTraversal(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback)
      : from_(from), to_(to), callback_(callback) {
    const btVector3 direction = (to - from).normalized();
    for (int a = 0; a < 3; ++a) {
      // A zero component gets a huge positive inverse in place of a division by zero. A ray from
      // (0,0,0) to (0,0,10) has inverses (large, large, 1), signs all 0 and m_lambda_max 10, its
      // length in world units.
      m_rayDirectionInverse[a] = direction[a] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[a];
      m_signs[a] = m_rayDirectionInverse[a] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (callback_.m_closestHitFraction == 0) return false;  // nothing can come closer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (callback_.needsCollision(object->getBroadphaseHandle())) {
      RayTestShape(*object, *object->getCollisionShape(), object->getWorldTransform(), -1, from_, to_, callback_);
    }
    return true;
  }

 private:
  btVector3 from_, to_;
  btCollisionWorld::RayResultCallback& callback_;
};

}  // namespace

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
  // A ray of no length has no direction for RayTraversal to normalize, so it reports no hits.
  if (from == to) return;
  RayTraversal traversal(from, to, callback);
  world.getBroadphase()->rayTest(from, to, traversal);
}

Collider* HitCollider(const btCollisionObject* object, int childIndex) {
  const auto* owner = object ? static_cast<const CollisionOwner*>(object->getUserPointer()) : nullptr;
  return owner ? owner->collider(childIndex) : nullptr;
}

// ---------------------------------------------------------------- rays

RayHits::RayHits(const Vec3& from, const Vec3& to, ColliderPredicate accept, bool collectAll, LayerMask layers)
    : from_(bullet::ToBt(from)),
      to_(bullet::ToBt(to)),
      length_(math::Distance(from, to)),
      accept_(std::move(accept)),
      collectAll_(collectAll),
      layers_(layers) {
  // For the convex shapes left to Bullet: its default ray cast is
  // millimetres off on large ones.
  m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

bool RayHits::needsCollision(btBroadphaseProxy* proxy) const {
  if (!IsOurs(proxy)) return false;
  if (layers_ == kAllLayers) return true;
  const auto* owner = static_cast<const CollisionOwner*>(
      static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
  // An early test that spares the shape work. A body with children on layers 0 and 8 passes for a
  // mask of layer 8 alone, even if the ray then strikes the child on layer 0; that child is left
  // to accept_.
  const auto onLayers = [&](const Collider* c) { return c && ((layers_ >> c->gameObject().layer()) & 1u); };
  if (owner->single) return onLayers(owner->single);
  if (!owner->children) return false;
  return std::any_of(owner->children->begin(), owner->children->end(), onLayers);
}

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
    // No comparison is needed here, because the shape tests report only hits nearer than
    // m_closestHitFraction; each new one replaces the last.
    hits_.assign(1, hit);
    m_closestHitFraction = fraction;
    m_collisionObject = result.m_collisionObject;
    return fraction;
  }
  // When collecting, the limit is never lowered, so farther hits keep arriving and one collider
  // may report several. Hits at 7, 3 and 5 on the same collider leave the one at 3.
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
  // Hits arrive in the order the broadphase visits objects, not by distance. The stable sort keeps
  // that order for equal distances.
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
  // Only surfaces facing the motion block it. Moving along (1,0,0), a floor with normal (0,1,0)
  // gives 0 and is skipped, while a wall with normal (-1,0,0) gives -1 and counts. The limit stays
  // as it was, so the wall is still found after the floor.
  if (math::Dot(n, direction_) >= -1e-4f) return m_closestHitFraction;  // not in the way
  // Until something is found, a hit at exactly the starting limit is still taken; afterwards ties
  // go to the earlier hit.
  if (result.m_hitFraction >= m_closestHitFraction && found_) return m_closestHitFraction;
  m_closestHitFraction = result.m_hitFraction;
  // Bullet gives this point in world space despite the field's name, so unlike the normal it is
  // never rotated.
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
  // Bullet can also report points where the shapes are still apart, with a positive distance;
  // exact touching, at 0, counts as overlap.
  if (point.getDistance() > 0) return 0;
  // The probe can be either side of the pair, which decides the other object, its child index and
  // the sign of the normal.
  const bool probeIs0 = wrap0->getCollisionObject() == &probe_;
  const btCollisionObject* other = probeIs0 ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
  Collider* collider = HitCollider(other, probeIs0 ? index1 : index0);
  if (!collider || !accept_(*collider)) return 0;
  if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) colliders_.push_back(collider);
  // The normal points from body 1 toward body 0; push the probe away from the other.
  const Vec3 towardProbe = bullet::FromBt(probeIs0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
  // Distances are negative in penetration, so smaller is deeper. With the probe as body 0, a
  // normal of (0,1,0) and a distance of -0.2, the push is (0,0.2,0). Pushes are not summed: only
  // the deepest accepted point counts.
  if (point.getDistance() < deepest_) {
    deepest_ = point.getDistance();
    deepestPush_ = towardProbe * -point.getDistance();
  }
  return 0;
}

}  // namespace engine
