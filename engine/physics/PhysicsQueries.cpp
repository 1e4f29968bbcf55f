// PhysicsWorld: rays, sweeps and overlaps against the colliders as placed.
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/QueryCallbacks.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::ToBt;

// Every query shares this test; each line can only reject, so a collider has to pass all four.
bool PhysicsWorld::QueryFilter::accepts(const Collider& collider) const {
  // With the default mask 0xFFFFFFFB, layer 2 gives (mask >> 2) & 1 = 0 and is rejected, while
  // layer 3 gives 1 and goes on.
  if (!((mask >> collider.gameObject().layer()) & 1u)) return false;
  if (collider.isTrigger() && !hitTriggers) return false;
  // The null check matters: a collider without a body would otherwise equal an unset ignoreBody
  // and be dropped.
  if (ignoreBody && collider.attachedRigidbody() == ignoreBody) return false;
  return &collider != ignoreCollider;
}

PhysicsWorld::QueryFilter PhysicsWorld::makeFilter(LayerMask mask, QueryTriggerInteraction triggers) const {
  QueryFilter filter;
  filter.mask = mask;
  // UseGlobal is resolved here, at the moment of the query, so a changed setting counts from the
  // next call on.
  filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
  return filter;
}

// Bullet needs a finite end point, so an infinite distance becomes the distance to the farthest
// corner of the broadphase bounds plus 1. No point of a box is farther away than its farthest
// corner, so this reaches past everything in any direction. For bounds (0,0,0) to (3,4,0) and an
// origin at zero the result is 5 + 1 = 6.
float PhysicsWorld::unlimitedLength(const Vec3& origin) const {
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  // Inverted bounds enclose nothing. The 1 is still positive, so the callers' length check passes
  // and the query simply finds no hit.
  if (lo.x() > hi.x()) return 1.0f;
  float farthest = 0;
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of corner choose the high side of x, y and z: corner 5 is (hi.x, lo.y,
    // hi.z).
    const Vec3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
    farthest = std::max(farthest, math::Distance(origin, p));
  }
  return farthest + 1.0f;
}

// Colliders that contain the start point are refused, so a ray fired from inside one can still hit
// what lies beyond it. The hit is written only on success; on a miss the caller's value stays as
// it was.
bool PhysicsWorld::castRay(const Vec3& from, const Vec3& to, const QueryFilter& filter, RaycastHit& hit) {
  RayHits hits(
      from, to, [&](const Collider& c) { return filter.accepts(c) && !c.containsPoint(from); }, false, filter.mask);
  RayTest(impl_->dynamics, ToBt(from), ToBt(to), hits);
  if (!hits.found()) return false;
  hit = hits.hits().front();
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) {
  const Vec3 dir = math::Normalized(direction);
  const float length = std::isinf(maxDistance) ? unlimitedLength(origin) : maxDistance;
  // Written as !(length > 0) so that NaN is refused along with zero and negative lengths.
  if (dir == Vec3(0.0f) || !(length > 0)) return false;
  return castRay(origin, origin + dir * length, makeFilter(mask, triggers), hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers) {
  const Vec3 dir = math::Normalized(direction);
  const float length = std::isinf(maxDistance) ? unlimitedLength(origin) : maxDistance;
  if (dir == Vec3(0.0f) || !(length > 0)) return {};
  const QueryFilter filter = makeFilter(mask, triggers);
  const Vec3 to = origin + dir * length;
  RayHits hits(
      origin, to, [&](const Collider& c) { return filter.accepts(c) && !c.containsPoint(origin); }, true, filter.mask);
  RayTest(impl_->dynamics, ToBt(origin), ToBt(to), hits);
  return hits.hits();
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, LayerMask mask, QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Linecast(start, end, ignored, mask, triggers);
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask,
                            QueryTriggerInteraction triggers) {
  // Points this close give no usable direction, so they count as a miss.
  if (math::Distance(start, end) < 1e-6f) return false;
  return castRay(start, end, makeFilter(mask, triggers), hit);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
  const Vec3 dir = math::Normalized(direction);
  const float length = std::isinf(maxDistance) ? unlimitedLength(origin) : maxDistance;
  if (dir == Vec3(0.0f) || !(length > 0) || !(radius > 0)) return false;
  btSphereShape sphere(radius);
  return sweepShape(sphere, math::kIdentity, origin, origin + dir * length, makeFilter(mask, triggers), true, hit);
}

// Moves the shape from one point to the other without turning it. With skipStartOverlaps, a first
// pass collects what the shape already touches at the start and the sweep then refuses those
// colliders, so they cannot hide a hit further along.
bool PhysicsWorld::sweepShape(btConvexShape& shape, const Quat& rotation, const Vec3& from, const Vec3& to,
                              const QueryFilter& filter, bool skipStartOverlaps, RaycastHit& hit) {
  std::vector<Collider*> atStart;
  if (skipStartOverlaps) {
    // The probe is never added to the world. It only borrows the caller's shape, which has to
    // outlive this call.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(from, rotation));
    atStart = overlaps(probe, filter);
  }
  SweepHit sweep(from, to, [&](const Collider& c) {
    return filter.accepts(c) && std::find(atStart.begin(), atStart.end(), &c) == atStart.end();
  });
  impl_->dynamics.convexSweepTest(&shape, ToBt(from, rotation), ToBt(to, rotation), sweep);
  if (!sweep.found()) return false;
  hit = sweep.hit();
  return true;
}

// The object must already have its shape and transform set, since the contact test uses it as it
// stands.
std::vector<Collider*> PhysicsWorld::overlaps(btCollisionObject& object, const QueryFilter& filter, Vec3* pushOut) {
  OverlapCollector collector(object, [&](const Collider& c) { return filter.accepts(c); });
  impl_->dynamics.contactTest(&object, collector);
  // Written even when nothing overlaps, so the caller's earlier value never survives the call.
  if (pushOut) *pushOut = collector.deepestPush();
  return collector.colliders();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
  if (!(radius > 0)) return {};
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(ToBt(center, math::kIdentity));
  return overlaps(probe, makeFilter(mask, triggers));
}

}  // namespace engine
