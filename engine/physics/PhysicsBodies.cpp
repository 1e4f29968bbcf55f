// PhysicsWorld: the Bullet side of a body (flags, gravity, continuous
// detection) and its shape and mass frame built from its colliders.
#include "engine/core/World.h"
#include "engine/physics/BodySlot.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MassProperties.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeUtil.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

// Climbs the parents up to the body and composes the poses on the way back. The body's scale is
// already multiplied in, so positions are world lengths along the body's axes: with body scale 2,
// a child at local (1, 0, 0) with scale 3 gives position (2, 0, 0) and scale 6.
LocalPose PoseInBody(const Transform& t, const Transform& body) {
  if (&t == &body || !t.parent()) return {Vec3(0.0f), math::kIdentity, body.lossyScale()};
  const LocalPose parent = PoseInBody(*t.parent(), body);
  return {parent.position + parent.rotation * (parent.scale * t.localPosition()),
          math::Normalize(parent.rotation * t.localRotation()), parent.scale * t.localScale()};
}

void PhysicsWorld::configureBody(BodyRecord& r) {
  const Rigidbody& rb = *r.component;
  btRigidBody& body = *r.body;
  // Both flags are cleared first because Bullet marks a body static when its mass is set to 0,
  // which rebuildBody does for a kinematic one.
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic()) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Forced, since Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  body.setCollisionFlags(flags);
  r.owner.dynamic = !rb.isKinematic();
  gravityFlagChanged(*r.component);
  body.setDamping(0, 0);
  body.setSleepingThresholds(settings_.sleepLinearSpeed, settings_.sleepAngularSpeed);
  collisionDetectionChanged(*r.component);
}

void PhysicsWorld::gravityFlagChanged(Rigidbody& rb) {
  BodyRecord* record = rb.physicsRecord();
  if (!record) return;
  btRigidBody& body = *record->body;
  if (rb.useGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(settings_.gravity));
  } else {
    // Bullet gives its world gravity to bodies as they are added or when that gravity is set; the
    // flag keeps the zero below from being overwritten.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::collisionDetectionChanged(Rigidbody& rb) {
  BodyRecord* record = rb.physicsRecord();
  if (!record) return;
  btRigidBody& body = *record->body;
  // Bullet's own sweep stays off (it knows nothing of layers and ignored
  // pairs); sweepFastBodies does it for every kind of shape.
  body.setCcdMotionThreshold(0);
  body.setCcdSweptSphereRadius(0);
  record->sweepThreshold = 0;
  slots_[record->index].sweepThreshold = 0;
  if (rb.collisionDetectionMode() == CollisionDetectionMode::Discrete || record->colliders.empty()) return;
  // Sweep when a step moves the body by more than its thinnest half size.
  btTransform identity;
  identity.setIdentity();
  btVector3 lo, hi;
  body.getCollisionShape()->getAabb(identity, lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  // Half sizes 0.5, 0.2 and 1 give a threshold of 0.2 and a sweep radius of 0.1. The floor keeps a
  // flat shape's threshold above 0, the value left in place for discrete bodies.
  const float radius = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
  record->sweepThreshold = radius;
  record->sweepRadius = radius * 0.5f;
  slots_[record->index].sweepThreshold = radius;
}

// Recomputes what depends on the colliders, in an order that matters: poses, shapes, mass, the
// assembled shape in the new mass frame, then the body's pose and sweep threshold. New shapes are
// made when asked for, or when one is missing or has another scale.
void PhysicsWorld::rebuildBody(BodyRecord& r, bool shapes) {
  const Rigidbody& rb = *r.component;
  btRigidBody& body = *r.body;
  const Transform& bodyTransform = rb.transform();
  r.syncedScale = bodyTransform.lossyScale();
  r.collidersOnBody = std::all_of(r.colliders.begin(), r.colliders.end(),
                                  [&](const Collider* c) { return &c->transform() == &bodyTransform; });
  std::vector<MassPart> parts;
  parts.reserve(r.colliders.size());
  for (Collider* c : r.colliders) {
    ColliderRecord& cr = *c->physicsRecord();
    const LocalPose pose = PoseInBody(c->transform(), bodyTransform);
    // Shapes are built from absolute scales, so a change of sign alone needs no new shape.
    if (!cr.shape || glm::abs(pose.scale) != cr.shapeScale) shapes = true;
    cr.childPosition = pose.position;
    cr.childRotation = pose.rotation;
    cr.childScale = pose.scale;
    cr.watch.remember(c->transform(), &bodyTransform);
    MassPart part;
    part.center = pose.position + pose.rotation * (pose.scale * c->localCenter());
    part.rotation = pose.rotation;
    parts.push_back(part);
  }
  if (shapes) {
    // Done while the old shapes are still held, since cached contacts and algorithms were made for
    // them and the loop below replaces them.
    dropContacts(body);
    for (Collider* c : r.colliders) {
      ColliderRecord& cr = *c->physicsRecord();
      cr.shapeScale = glm::abs(cr.childScale);
      cr.shape = impl_->shapes.share(c->createShape(cr.shapeScale));
      if (!cr.shape) cr.shape = std::make_unique<btEmptyShape>();  // keeps child indices aligned
    }
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    const btCollisionShape& shape = *r.colliders[i]->physicsRecord()->shape;
    parts[i].volume = ShapeVolume(shape);
    btVector3 perKg(0, 0, 0);
    shape.calculateLocalInertia(1, perKg);
    parts[i].inertiaPerKg = FromBt(perKg);
  }

  // The mass frame: the settings where given, else from the colliders.
  const std::optional<Vec3> givenCenter =
      rb.automaticCenterOfMass() ? std::nullopt : std::optional<Vec3>(rb.centerOfMass());
  const MassProperties mass = ComputeMassProperties(rb.mass(), parts, givenCenter);
  const Vec3 oldCom = r.centerOfMass;
  const Quat oldInertiaRotation = r.inertiaRotation;
  r.centerOfMass = mass.centerOfMass;
  r.inertia = rb.automaticInertiaTensor() ? mass.inertia : rb.inertiaTensor();
  r.inertiaRotation = rb.automaticInertiaTensor() ? mass.inertiaRotation : rb.inertiaTensorRotation();

  // The shape, in the centre-of-mass frame.
  const btTransform toCom = ToBt(r.centerOfMass, r.inertiaRotation).inverse();
  std::vector<btTransform> placements;
  placements.reserve(parts.size());
  // A part centred on the mass centre with matching axes gets an identity placement, the case
  // assembleShape can handle without a compound.
  for (const MassPart& part : parts) placements.push_back(toCom * ToBt(part.center, part.rotation));
  assembleShape(r, placements, shapes);
  const bool kinematic = body.isKinematicObject();
  // Mass 0 gives Bullet an infinitely heavy body, so contacts cannot push a kinematic one.
  body.setMassProps(kinematic ? 0 : rb.mass(), kinematic ? btVector3(0, 0, 0) : ToBt(r.inertia));
  body.updateInertiaTensor();

  // The object stays where its transform is (a pose written this frame
  // included); the centre of mass moves within it, and a spinning body's
  // new centre takes the velocity of that point.
  const bool frameMoved = oldCom != r.centerOfMass || oldInertiaRotation != r.inertiaRotation;
  if (frameMoved) ++r.comRevision;
  Vec3 comPosition;
  Quat comRotation;
  ComPose(r, bodyTransform.position(), bodyTransform.rotation(), comPosition, comRotation);
  if (kinematic) {
    body.setWorldTransform(ToBt(comPosition, comRotation));
  } else {
    // Adds angular velocity cross shift: turning at (0, 0, 2) with the centre moved by (1, 0, 0)
    // adds (0, 2, 0).
    const Vec3 shift = bodyTransform.rotation() * (r.centerOfMass - oldCom);
    body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(ToBt(shift)));
    body.setCenterOfMassTransform(ToBt(comPosition, comRotation));
  }
  // Needs the shape assembled above, whose box sets the threshold.
  collisionDetectionChanged(*r.component);
  // There is no handle while switchKinematic has the body out of the world.
  if (body.getBroadphaseHandle()) dynamics().updateSingleAabb(&body);
  refreshSlot(r);
}

namespace {

// Whether a placement leaves a shape where it is (within float noise).
bool IsIdentity(const btTransform& t) {
  // Only x, y and z are tested because w may be 1 or -1 for the same rotation.
  const btQuaternion q = t.getRotation();
  return t.getOrigin().length2() < 1e-12f && btFabs(q.x()) + btFabs(q.y()) + btFabs(q.z()) < 1e-6f;
}

}  // namespace

// r.shape owns just the empty or compound shape made here; a collider's own shape stays with its
// record. Where the body changes shape, it is switched before the old r.shape is released. rebuilt
// forces the switch even when pointers match, as a new shape can have a freed one's address.
void PhysicsWorld::assembleShape(BodyRecord& r, const std::vector<btTransform>& placements, bool rebuilt) {
  btRigidBody& body = *r.body;
  const btCollisionShape* current = body.getCollisionShape();
  auto use = [&](btCollisionShape* shape) {
    // Another shape (or kind of shape) needs new collision algorithms per pair.
    if (shape != current && !rebuilt) dropContacts(body);
    body.setCollisionShape(shape);
  };
  if (placements.empty()) {
    if (rebuilt || !r.shape || current != r.shape.get() || r.shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
      auto empty = std::make_unique<btEmptyShape>();
      use(empty.get());
      r.shape = std::move(empty);
    }
    return;
  }
  // One collider on the centre-of-mass frame: its own shape, no compound.
  if (placements.size() == 1 && IsIdentity(placements[0])) {
    btCollisionShape* only = r.colliders[0]->physicsRecord()->shape.get();
    if (rebuilt || current != only) use(only);
    r.shape.reset();
    return;
  }
  const bool compound = r.shape && current == r.shape.get() && r.shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
  if (rebuilt || !compound ||
      static_cast<btCompoundShape&>(*r.shape).getNumChildShapes() != static_cast<int>(placements.size())) {
    auto built = std::make_unique<btCompoundShape>(true, static_cast<int>(placements.size()));
    for (size_t i = 0; i < placements.size(); ++i) {
      // Children keep the order of r.colliders, which the index-based update below relies on.
      built->addChildShape(placements[i], r.colliders[i]->physicsRecord()->shape.get());
    }
    use(built.get());
    r.shape = std::move(built);
    return;
  }
  auto& shape = static_cast<btCompoundShape&>(*r.shape);
  for (size_t i = 0; i < placements.size(); ++i) {
    // The false puts off the compound's box update, which is done once after the loop.
    shape.updateChildTransform(static_cast<int>(i), placements[i], false);
  }
  shape.recalculateLocalAabb();
}

// The body leaves the world and comes back because Bullet picks its collision group and filter on
// adding it. configureBody goes before rebuildBody, which reads the kinematic flag to choose the
// mass.
void PhysicsWorld::switchKinematic(BodyRecord& r) {
  btRigidBody& body = *r.body;
  dynamics().removeRigidBody(&body);
  configureBody(r);
  if (!r.component->isKinematic()) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  rebuildBody(r, false);
  dynamics().addRigidBody(&body);
  // Adding may have set Bullet's world gravity on the body; this puts the settings' value back.
  gravityFlagChanged(*r.component);
}

void PhysicsWorld::teleportBody(Rigidbody& rb, const Vec3& comPosition, const Quat& comRotation) {
  BodyRecord* record = rb.physicsRecord();
  if (!record) return;
  record->body->setCenterOfMassTransform(ToBt(comPosition, comRotation));
  Vec3 position;
  Quat rotation;
  ObjectPose(*record, comPosition, comRotation, position, rotation);
  rb.transform().SetPositionAndRotation(position, rotation);
  BodySlot& slot = slots_[record->index];
  // The pose is read back from the transform because conversion through a parent can round it.
  slot.syncedPosition = rb.transform().position();
  slot.syncedRotation = rb.transform().rotation();
  // bodyUnchanged then takes this pose as known rather than as a move by other code.
  rememberBody(slot, *record);
}

bool PhysicsWorld::bodyUnchanged(const BodySlot& slot, const BodyRecord& record) const {
  const Transform& t = *slot.transform;
  // A root needs just its revision compared; the parent test catches one that has been put under a
  // parent since.
  if (slot.rootWatched) return !t.parent() && t.revision() == slot.revision;
  return record.watch.unchanged(t);
}

void PhysicsWorld::rememberBody(BodySlot& slot, BodyRecord& record) {
  const Transform& t = *slot.transform;
  slot.nested = t.parent() != nullptr;
  slot.rootWatched = !slot.nested;
  if (slot.rootWatched) {
    slot.revision = t.revision();
  } else {
    record.watch.remember(t);
  }
}

}  // namespace engine
