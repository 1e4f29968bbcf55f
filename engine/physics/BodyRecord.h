#pragma once
// The physics system's runtime records (internal to the physics module).
// PhysicsWorld owns one record per simulated Rigidbody and one per
// registered Collider; a component holds a pointer to its record while it is
// simulated and keeps only its settings itself.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/TransformWatch.h"
#include "engine/math/Math.h"
#include "engine/physics/BodyPool.h"
#include "engine/physics/CollisionOwner.h"
#include "engine/physics/ListenerCache.h"
#include "engine/physics/RigidbodyTypes.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

struct BodyRecord {
  PhysicsWorld* physics = nullptr;
  Rigidbody* component = nullptr;
  BodyRecord** handle = nullptr;  // the component's pointer to this record
  // The compound or empty shape the body owns; null while the body uses its
  // only collider's shape directly.
  std::unique_ptr<btCollisionShape> shape;
  BodyPool::Body body;  // from the system's pool
  std::vector<Collider*> colliders;  // by child index of the compound
  bool collidersOnBody = false;      // all of them on the body's own object (none placed below it)
  CollisionOwner owner;
  size_t index = 0;  // in the system's list of bodies and its table of slots

  // The mass frame in use: the settings where given, else computed from the colliders.
  Vec3 centerOfMass{0, 0, 0};
  Vec3 inertia{1, 1, 1};
  Quat inertiaRotation{1, 0, 0, 0};
  int comRevision = 0;  // bumped when the centre-of-mass frame moves in the object

  bool kinematicDirty = false;
  bool teleportKinematic = false;  // the next kinematic pose jump gives no velocity
  // A nested transform's chain as of the slot's synced pose (BodySlot.h).
  TransformWatch watch;
  Vec3 syncedScale{NAN, NAN, NAN};  // the transform's absolute scale the colliders were placed at

  // Accumulated for the next step, world axes.
  Vec3 force{0, 0, 0};
  Vec3 torque{0, 0, 0};
  Vec3 impulse{0, 0, 0};
  Vec3 angularImpulse{0, 0, 0};
  bool hasForces = false;  // and listed in the system's bodies with forces

  // A step moving the body further than the threshold sweeps a sphere of
  // this radius along its path (0: never; the slot has a copy).
  float sweepThreshold = 0;
  float sweepRadius = 0;
  // Bodies joined to this one by a joint (never swept against it).
  std::vector<const btCollisionObject*> jointed;
};

struct ColliderRecord {
  PhysicsWorld* physics = nullptr;
  Collider* component = nullptr;
  ColliderRecord** handle = nullptr;  // the component's pointer to this record
  size_t index = 0;                   // in the system's list of colliders
  Rigidbody* body = nullptr;          // the body it belongs to or moves with
  std::shared_ptr<btCollisionShape> shape;    // shared with colliders of equal shapes (ShapeShare.h)
  Vec3 shapeScale{0, 0, 0};                   // the absolute scale the shape was built at
  std::unique_ptr<btCollisionObject> object;  // standalone (no body, or a trigger)
  size_t standaloneIndex = 0;
  CollisionOwner owner;
  Vec3 syncedPosition{0, 0, 0};  // the transform as last placed
  Quat syncedRotation{1, 0, 0, 0};
  Vec3 syncedScale{1, 1, 1};
  Vec3 childPosition{0, 0, 0};  // placement in the body, as last built
  Quat childRotation{1, 0, 0, 0};
  Vec3 childScale{1, 1, 1};
  // Standalone: the transform's chain as last placed. In a body: the chain
  // from the collider up to the body's transform as the placement was built.
  TransformWatch watch;
  ListenerCache listeners;  // of the collider's object
};

}  // namespace engine
