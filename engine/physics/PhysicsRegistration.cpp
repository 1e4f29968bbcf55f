// PhysicsWorld: components joining and leaving, colliders attaching to
// bodies or standing alone.
#include "engine/core/World.h"
#include "engine/physics/BodySlot.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using bullet::ToBt;

// The search starts at the transform itself and climbs, so the nearest body wins. Bodies without a
// record in this world are passed over, which is why addBody sets the handle before it searches
// and removeBody clears it before it reattaches colliders.
Rigidbody* PhysicsWorld::findBody(const Transform& from) const {
  for (const Transform* t = &from; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* body = dynamic_cast<Rigidbody*>(c.get());
      if (body && body->physicsRecord() && body->physicsRecord()->physics == this) return body;
    }
  }
  return nullptr;
}

void PhysicsWorld::addBody(Rigidbody& rb, BodyRecord*& handle) {
  // A set handle means the body has already joined, so a second call does nothing.
  if (handle) return;
  // Velocities given before it joined.
  const Vec3 velocity = rb.isKinematic() ? Vec3(0.0f) : rb.velocity();
  const Vec3 angularVelocity = rb.isKinematic() ? Vec3(0.0f) : rb.angularVelocity();

  auto owned = std::make_unique<BodyRecord>();
  BodyRecord& r = *owned;
  r.physics = this;
  r.component = &rb;
  r.handle = &handle;
  r.owner.body = &rb;
  // Points into the record itself. Records are held by unique_ptr, so their addresses stay the
  // same when bodies_ grows or shifts.
  r.owner.children = &r.colliders;
  r.owner.bodyLike = true;
  // Placeholder shape and inertia, so that the Bullet body can exist before its colliders are
  // gathered; rebuildBody follows below.
  r.shape = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, r.shape.get(), btVector3(1, 1, 1));
  r.body = impl_->bodyPool.make(info);
  r.body->setUserPointer(&r.owner);
  // bodies_, slots_ and Bullet's user index share this number, so every insertion and removal has
  // to change all three together.
  r.index = bodies_.size();
  r.body->setUserIndex(static_cast<int>(r.index));
  bodies_.push_back(std::move(owned));
  BodySlot& slot = slots_.emplace_back();
  slot.body = r.body.get();
  slot.record = &r;
  slot.object = &rb.gameObject();
  slot.transform = &rb.transform();
  handle = &r;
  ++bodiesRevision_;
  configureBody(r);
  // Colliders below that have no nearer body join this one.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
    ColliderRecord* cr = c->physicsRecord();
    // A collider under a nearer body stays there: with body A at the root and body B on a child,
    // findBody gives B for a collider below B, so A leaves it alone.
    if (!cr || cr->physics != this || cr->body == &rb || findBody(c->transform()) != &rb) continue;
    detach(*cr);
    attach(*cr);
  }
  // Runs even if no collider joined. The velocities are set after this last rebuild.
  rebuildBody(r, true);
  r.body->setLinearVelocity(ToBt(velocity));
  r.body->setAngularVelocity(ToBt(angularVelocity));
  BodySlot& synced = slots_[r.index];
  // Recording the current pose keeps the first syncBody from taking it for a teleport.
  synced.syncedPosition = rb.transform().position();
  synced.syncedRotation = rb.transform().rotation();
  dynamics().addRigidBody(r.body.get());
  configureBody(r);  // adding resets the gravity of bodies without it
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  BodyRecord* record = rb.physicsRecord();
  if (!record || record->physics != this) return;
  // Joints let go first, while the body and its record still exist, because removeConstraint
  // reaches both through the constraint.
  for (auto& joint : joints_) {
    if (joint.component->uses(rb)) joint.component->release();
  }
  ++bodiesRevision_;
  dynamics().removeRigidBody(record->body.get());
  // Moved out of the record, which is destroyed further down while the list is still needed.
  std::vector<Collider*> colliders = std::move(record->colliders);
  // Its colliders join the next body up, or stand alone; so do the
  // standalone ones (triggers) that moved with it.
  for (size_t i = standalone_.size(); i-- > 0;) {
    if (standalone_[i]->body == &rb) colliders.push_back(standalone_[i]->component);
  }
  // forced_ holds raw pointers, so an entry left behind would have applyForces read a destroyed
  // record.
  if (record->hasForces) EraseValue(forced_, record);
  *record->handle = nullptr;
  // Copied because erasing from bodies_ destroys the record.
  const size_t index = record->index;
  bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(index));
  slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index));
  // Everything behind the gap slid down by one: removing index 1 of four turns 2 and 3 into 1 and
  // 2.
  for (size_t i = index; i < bodies_.size(); ++i) {
    bodies_[i]->index = i;
    bodies_[i]->body->setUserIndex(static_cast<int>(i));
  }
  // Runs only once the indices are right again, since attaching can change other bodies, which
  // find their slots by index. Colliders that were part of the body have no object of their own
  // and need no detach.
  for (Collider* c : colliders) {
    ColliderRecord& cr = *c->physicsRecord();
    if (cr.object) detach(cr);
    cr.body = nullptr;
    attach(cr);
  }
}

void PhysicsWorld::massSettingsChanged(Rigidbody& rb) {
  // The false says that no collider shape changed, as in syncBody.
  if (BodyRecord* record = rb.physicsRecord()) rebuildBody(*record, false);
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb) {
  if (BodyRecord* record = rb.physicsRecord()) refreshSlot(*record);
}

// The flag keeps a record in forced_ at most once, however many forces arrive in a step;
// applyForces clears both the flag and the list.
void PhysicsWorld::forcesPending(BodyRecord& record) {
  if (record.hasForces) return;
  record.hasForces = true;
  forced_.push_back(&record);
}

// Copies what the step loops need into the slot, so that they seldom have to read the record. It
// has to run after any of these sources changes, or the step goes on with the old values.
void PhysicsWorld::refreshSlot(BodyRecord& r) {
  BodySlot& s = slots_[r.index];
  const Rigidbody& rb = *r.component;
  s.constraints = rb.constraints();
  s.drag = rb.drag();
  s.angularDrag = rb.angularDrag();
  s.maxAngularVelocity = rb.maxAngularVelocity();
  s.attention = r.kinematicDirty || r.teleportKinematic;
  s.sweepThreshold = r.sweepThreshold;
  // When true, writeBack takes Bullet's pose directly as the object's pose. A centre of mass at
  // (0, -0.5, 0) makes it false and sends the pose through ObjectPose.
  s.plainFrame = r.centerOfMass == Vec3(0.0f) && r.inertiaRotation == math::kIdentity;
  s.collidersOnBody = r.collidersOnBody;
  // Set for exactly one collider; a body with none or with several has null here and in the two
  // fields derived from it.
  s.only = r.colliders.size() == 1 ? r.colliders.front() : nullptr;
  s.onlyObject = s.only ? &s.only->gameObject() : nullptr;
  // A borrowed pointer, so colliderMaterialChanged has to refresh it when the material is swapped.
  s.material = s.only ? s.only->sharedMaterial().get() : nullptr;
  s.listenStep = 0;
}

void PhysicsWorld::addCollider(Collider& collider, ColliderRecord*& handle) {
  if (handle) return;
  auto owned = std::make_unique<ColliderRecord>();
  ColliderRecord& r = *owned;
  r.physics = this;
  r.component = &collider;
  r.handle = &handle;
  r.index = colliders_.size();
  colliders_.push_back(std::move(owned));
  // Set before attach, because the code that works on a body's colliders finds their records
  // through the component.
  handle = &r;
  attach(r);
}

void PhysicsWorld::removeCollider(Collider& collider) {
  ColliderRecord* record = collider.physicsRecord();
  if (!record || record->physics != this) return;
  detach(*record);
  *record->handle = nullptr;
  const size_t index = record->index;
  // Swaps with the last record instead of shifting, so the order of colliders_ means nothing. With
  // four records, removing index 1 puts record 3 there. If the record is already last, it swaps
  // with itself and is popped.
  std::swap(colliders_[index], colliders_.back());
  colliders_[index]->index = index;
  colliders_.pop_back();
}

// Detaching and attaching again decides anew whether the collider joins a body or stands alone, so
// this also covers a change of the trigger flag.
void PhysicsWorld::colliderChanged(Collider& collider) {
  ColliderRecord* record = collider.physicsRecord();
  if (!record) return;
  detach(*record);
  record->shape.reset();
  // No non-zero scale matches this, so the cached shape cannot pass for current.
  record->shapeScale = Vec3(0.0f);
  attach(*record);
}

void PhysicsWorld::colliderMaterialChanged(Collider& collider) {
  Rigidbody* body = collider.attachedRigidbody();
  BodyRecord* record = body ? body->physicsRecord() : nullptr;
  // Only a body's slot caches the material; a collider without a body has nothing to refresh.
  if (record && record->physics == this) refreshSlot(*record);
}

// Solid colliders become part of the nearest body's shape. Triggers, and colliders that cannot
// join, get a collision object of their own, yet r.body still names the body they move with.
void PhysicsWorld::attach(ColliderRecord& r) {
  Collider& collider = *r.component;
  Rigidbody* body = findBody(collider.transform());
  r.body = body;
  if (body && !collider.isTrigger() && collider.canJoinBody()) {
    BodyRecord& record = *body->physicsRecord();
    record.colliders.push_back(&collider);
    rebuildBody(record, true);
  } else {
    createStandalone(r);
  }
}

void PhysicsWorld::detach(ColliderRecord& r) {
  // An own object leaves Bullet before it is destroyed, then the last standalone entry fills its
  // place.
  if (r.object) {
    dynamics().removeCollisionObject(r.object.get());
    r.object.reset();
    ColliderRecord* last = standalone_.back();
    standalone_[r.standaloneIndex] = last;
    last->standaloneIndex = r.standaloneIndex;
    standalone_.pop_back();
  } else if (r.body && r.body->physicsRecord()) {
    BodyRecord& body = *r.body->physicsRecord();
    auto& list = body.colliders;
    // A collider can name a body without being in its list: a trigger whose shape could not be
    // created has neither an object nor a list entry.
    if (std::find(list.begin(), list.end(), r.component) != list.end()) {
      EraseValue(list, r.component);
      rebuildBody(body, true);
    }
  }
  r.body = nullptr;
}

// Expects r.body to be set already, as attach does, since it decides between kinematic and static.
void PhysicsWorld::createStandalone(ColliderRecord& r) {
  Collider& collider = *r.component;
  // Shapes are made for the absolute scale, so a mirrored (-2, 1, 1) uses a shape of (2, 1, 1).
  const Vec3 scale = glm::abs(collider.transform().lossyScale());
  r.shape = impl_->shapes.share(collider.createShape(scale));
  r.shapeScale = scale;
  // The record stays without an object, which detach and the public placeStandalone both allow
  // for.
  if (!r.shape) return;  // nothing to collide with yet
  r.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *r.object;
  object.setCollisionShape(r.shape.get());
  const bool moving = r.body || collider.actsAsBody();
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Triggers still report overlaps but push nothing.
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  r.owner = CollisionOwner{};
  r.owner.body = r.body;
  r.owner.single = &collider;
  r.owner.bodyLike = moving;
  r.owner.trigger = collider.isTrigger();
  object.setUserPointer(&r.owner);
  // Placed before it is added, so that the broadphase starts with the right bounds; true skips the
  // comparison with synced values that may be unset or old.
  placeStandalone(r, true);
  dynamics().addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  r.standaloneIndex = standalone_.size();
  standalone_.push_back(&r);
}

void PhysicsWorld::placeStandalone(Collider& collider, bool always) {
  ColliderRecord* record = collider.physicsRecord();
  if (record && record->physics == this && record->object) placeStandalone(*record, always);
}

void PhysicsWorld::placeStandalone(ColliderRecord& r, bool always) {
  Collider& collider = *r.component;
  const Transform& t = collider.transform();
  // Nothing in the chain written since it was placed: still in place.
  if (!always && r.watch.unchanged(t)) return;
  // Remembered before the comparison below, so a write that leaves the pose the same is compared
  // only once.
  r.watch.remember(t);
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  const Vec3 scale = t.lossyScale();
  if (!always && position == r.syncedPosition && rotation == r.syncedRotation && scale == r.syncedScale) return;
  r.syncedPosition = position;
  r.syncedRotation = rotation;
  r.syncedScale = scale;
  btCollisionObject& object = *r.object;
  if (glm::abs(scale) != r.shapeScale) {
    std::shared_ptr<btCollisionShape> shape = impl_->shapes.share(collider.createShape(glm::abs(scale)));
    // An object in the world must have a shape, so an empty one stands in when this scale yields
    // none.
    if (!shape) shape = std::make_unique<btEmptyShape>();
    // Cached collision data was built for the old shape and has to go before the switch. The old
    // shape is released only after the object points to the new one.
    dropContacts(object);
    object.setCollisionShape(shape.get());
    r.shape = std::move(shape);
    r.shapeScale = glm::abs(scale);
  }
  Vec3 center;
  Quat shapeRotation;
  Vec3 absScale;
  collider.shapePose(center, shapeRotation, absScale);
  const btTransform pose = ToBt(center, shapeRotation);
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  // There is no handle yet while createStandalone is placing the object.
  if (object.getBroadphaseHandle()) dynamics().updateSingleAabb(&object);
}

void PhysicsWorld::addJoint(ConfigurableJoint& joint, PhysicsWorld*& handle) {
  if (handle) return;
  handle = this;
  // Keeps the address of the joint's handle, so that removeJoint can clear it.
  joints_.push_back({&joint, &handle});
}

void PhysicsWorld::removeJoint(ConfigurableJoint& joint) {
  const auto it = std::find_if(joints_.begin(), joints_.end(), [&](const auto& j) { return j.component == &joint; });
  if (it == joints_.end()) return;
  joint.release();
  *it->handle = nullptr;
  joints_.erase(it);
}

void PhysicsWorld::addConstraint(btTypedConstraint& constraint, bool collideConnected) {
  // Bullet's flag disables collisions between the linked bodies, hence the negation.
  dynamics().addConstraint(&constraint, !collideConnected);
  const CollisionOwner* a = OwnerOf(&constraint.getRigidBodyA());
  const CollisionOwner* b = OwnerOf(&constraint.getRigidBodyB());
  BodyRecord* ra = a && a->body ? a->body->physicsRecord() : nullptr;
  BodyRecord* rb = b && b->body ? b->body->physicsRecord() : nullptr;
  // A joint with only one registered body adds nothing here. sweepFastBodies uses these lists to
  // ignore bodies jointed to the moving one.
  if (ra && rb) {
    ra->jointed.push_back(rb->body.get());
    rb->jointed.push_back(ra->body.get());
  }
}

void PhysicsWorld::removeConstraint(btTypedConstraint& constraint) {
  dynamics().removeConstraint(&constraint);
  const btCollisionObject* bodies[2] = {&constraint.getRigidBodyA(), &constraint.getRigidBodyB()};
  for (int i = 0; i < 2; ++i) {
    const CollisionOwner* owner = OwnerOf(bodies[i]);
    BodyRecord* record = owner && owner->body ? owner->body->physicsRecord() : nullptr;
    if (!record) continue;
    auto& jointed = record->jointed;
    // Erases one entry only: two constraints between the same pair add two, and the bodies stay
    // jointed until both are gone.
    const auto it = std::find(jointed.begin(), jointed.end(), bodies[1 - i]);
    if (it != jointed.end()) jointed.erase(it);
  }
}

void PhysicsWorld::addWheel(WheelCollider& wheel, PhysicsWorld*& handle) {
  if (handle) return;
  handle = this;
  wheels_.push_back({&wheel, &handle});
}

void PhysicsWorld::removeWheel(WheelCollider& wheel) {
  const auto it = std::find_if(wheels_.begin(), wheels_.end(), [&](const auto& w) { return w.component == &wheel; });
  if (it == wheels_.end()) return;
  *it->handle = nullptr;
  wheels_.erase(it);
}

// Cleans the cached collision algorithms of the object's pairs but keeps the pairs, so the next
// step builds new ones. An object without a proxy is not in the broadphase and has none.
void PhysicsWorld::dropContacts(btCollisionObject& object) {
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
    impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &impl_->dispatcher);
  }
}

}  // namespace engine
