#pragma once
// The per-step data of one simulated body, kept side by side with every
// other body's in PhysicsWorld's table (internal to the physics module).
//
// The step's loops (sync, spin limit, fast-body sweep, contact materials,
// listener checks, write-back) read and write these and nothing scattered,
// except what must be read: the body's Transform (was it written?) and
// Bullet's own body. The table is indexed like PhysicsWorld's list of
// bodies (BodyRecord::index), and each Bullet body carries its index as
// its user index, so a contact finds its bodies' slots directly.
//
// Copies of settings (drag, limits, constraints, the only collider's
// material) are refreshed by the setters that change them; everything else
// here has the slot as its one writer.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/ListenerCache.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidbodyTypes.h"

namespace engine {

class GameObject;
class Transform;

struct BodySlot {
  // Whose slot this is: the Bullet body, its record, its object and transform.
  btRigidBody* body = nullptr;
  BodyRecord* record = nullptr;
  GameObject* object = nullptr;
  Transform* transform = nullptr;

  // The transform's pose as last written to or read from the body.
  Vec3 syncedPosition{0, 0, 0};
  Quat syncedRotation{1, 0, 0, 0};
  // Whether anything was written since: while the transform has no parent
  // its revision at that time tells (rootWatched); a nested transform's
  // chain is watched by the record instead.
  uint32_t revision = 0;
  bool rootWatched = false;
  bool nested = false;      // the transform has a parent, as of this step's sync
  bool attention = false;   // the record holds a kinematic switch or teleport for the next sync
  bool plainFrame = false;  // the centre-of-mass frame is the object's own (no offset, no turn)
  bool collidersOnBody = false;  // all its colliders sit on the body's own object

  // Copies of the component's settings, and the axes the Bullet body has frozen.
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  RigidbodyConstraints appliedConstraints = RigidbodyConstraints::None;
  float drag = 0;
  float angularDrag = 0;
  float maxAngularVelocity = 0;
  float sweepThreshold = 0;  // 0: never swept (see BodyRecord::sweepRadius)

  // The contact terms of a body with exactly one collider (null otherwise):
  // the collider, its object (its layer) and its material (null: the
  // world's default). A body's colliders are never triggers.
  Collider* only = nullptr;
  const GameObject* onlyObject = nullptr;
  const PhysicMaterial* material = nullptr;

  // Whether a listener may hear the body's contacts, worked out at most
  // once per step (listenStep) when its colliders all sit on its object.
  bool listens = false;
  uint64_t listenStep = 0;
  ListenerCache listeners;  // of the body's object

  Vec3 stepStartVelocity{0, 0, 0};
};

}  // namespace engine
