#pragma once
// The World's physics: one Bullet dynamics world, stepped once per fixed
// step after every FixedUpdate, then the contact callbacks. Get it with
// world.system<PhysicsWorld>().
//
// One fixed step: settings applied; static colliders and bodies moved by
// code placed (dynamic bodies teleported, kinematic ones swept); drag and
// frozen axes applied; wheels cast and push; joints updated; accumulated
// forces applied; the simulation advanced (fast continuous bodies swept);
// transforms written back (parents first); joints projected; collision and
// trigger callbacks dispatched.
//
// Queries see the colliders as placed at the last step (and those enabled
// since). They skip colliders that contain the origin (ray) or overlap the
// start sphere (sphere cast), skip layers outside the mask (default: all but
// "Ignore Raycast"), and hit triggers unless told otherwise (see
// PhysicsSettings::queriesHitTriggers). An infinite distance reaches every
// collider.

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btConvexShape;
class btPersistentManifold;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

struct BodyRecord;
struct BodySlot;
class Collider;
struct ColliderRecord;
class GameObject;
class ConfigurableJoint;
class Rigidbody;
class WheelCollider;
class Transform;
class World;

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  PhysicsSettings& settings() { return settings_; }
  const PhysicsSettings& settings() const { return settings_; }
  Vec3 gravity() const { return settings_.gravity; }
  void setGravity(const Vec3& gravity) { settings_.gravity = gravity; }

  // ---- Which colliders touch ----
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Per pair of colliders, for as long as both live.
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // ---- Queries ----
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = math::kInfinity,
               LayerMask mask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = math::kInfinity,
               LayerMask mask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first; one per collider.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = math::kInfinity,
                                     LayerMask mask = kDefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Sweeps a sphere; the distance is how far its centre travelled.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                  float maxDistance = math::kInfinity, LayerMask mask = kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool Linecast(const Vec3& start, const Vec3& end, LayerMask mask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders overlapping the sphere, in no particular order.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // ---- Frame hook ----
  void onFixedStep(float fixedDelta) override;

  // ---- For the physics components ----
  // The components register here and keep a pointer to the record the
  // system makes for them (see BodyRecord.h); these calls are their way in.

  // Registration fills the component's handle with its record and clears it
  // when the record goes (on removal, or when the system ends first).
  void addBody(Rigidbody& body, BodyRecord*& handle);
  void removeBody(Rigidbody& body);
  // The body's mass, centre or inertia settings changed: it takes them at once.
  void massSettingsChanged(Rigidbody& body);
  // Its drag, spin limit, constraints, kinematic flag or pose changed (the
  // step takes them at the next sync).
  void bodySettingsChanged(Rigidbody& body);
  // The body has forces to apply at the next step (its record holds them).
  void forcesPending(BodyRecord& body);
  void gravityFlagChanged(Rigidbody& body);
  void collisionDetectionChanged(Rigidbody& body);
  void addCollider(Collider& collider, ColliderRecord*& handle);
  void removeCollider(Collider& collider);
  void colliderChanged(Collider& collider);
  void colliderMaterialChanged(Collider& collider);
  void forgetCollider(const Collider& collider);  // drops its ignored pairs
  // Places a standalone collider where its transform is (when it moved, or always).
  void placeStandalone(Collider& collider, bool always);
  void addJoint(ConfigurableJoint& joint, PhysicsWorld*& handle);
  void removeJoint(ConfigurableJoint& joint);
  // A joint's constraint joins two bodies (`other` null: the world) or lets them go.
  void addConstraint(btTypedConstraint& constraint, bool collideConnected);
  void removeConstraint(btTypedConstraint& constraint);
  // The world side of joints without a connected body.
  btRigidBody& fixedBody();
  void addWheel(WheelCollider& wheel, PhysicsWorld*& handle);
  void removeWheel(WheelCollider& wheel);
  // The nearest simulated body at or above a transform.
  Rigidbody* findBody(const Transform& from) const;
  // Bumped whenever a body joins or leaves; wheels cache their body by it.
  int bodiesRevision() const { return bodiesRevision_; }
  // Places the body's simulation at a pose of its centre-of-mass frame and
  // writes the matching object pose to its transform.
  void teleportBody(Rigidbody& body, const Vec3& comPosition, const Quat& comRotation);

  // Whether contacts between two colliders count (layers and ignored
  // pairs), for the step's contact passes: by the layer matrix as the
  // current step took it.
  bool contactAllowed(const Collider& a, const Collider& b) const;

  // Which colliders a query may report.
  struct QueryFilter {
    LayerMask mask = kAllLayers;
    bool hitTriggers = true;
    const Rigidbody* ignoreBody = nullptr;
    const Collider* ignoreCollider = nullptr;
    bool accepts(const Collider& collider) const;
  };
  // Closest accepted hit of a ray segment; skips colliders around the origin.
  bool castRay(const Vec3& from, const Vec3& to, const QueryFilter& filter, RaycastHit& hit);
  // Closest accepted hit of a convex shape swept without turning; skips hits
  // that do not block the motion and, when asked, colliders overlapping the
  // start.
  bool sweepShape(btConvexShape& shape, const Quat& rotation, const Vec3& from, const Vec3& to,
                  const QueryFilter& filter, bool skipStartOverlaps, RaycastHit& hit);
  // Accepted colliders overlapping the object; `pushOut` gets the vector
  // that moves the object out of its deepest penetration, when asked.
  std::vector<Collider*> overlaps(btCollisionObject& object, const QueryFilter& filter, Vec3* pushOut = nullptr);

 private:
  struct Impl;

  QueryFilter makeFilter(LayerMask mask, QueryTriggerInteraction triggers) const;
  // Length that reaches past every collider from `origin`.
  float unlimitedLength(const Vec3& origin) const;

  // ---- Bodies and colliders ----
  void attach(ColliderRecord& collider);
  void detach(ColliderRecord& collider);
  void createStandalone(ColliderRecord& collider);
  void placeStandalone(ColliderRecord& collider, bool always);
  void configureBody(BodyRecord& body);
  // Recomputes child placements, mass properties and the centre-of-mass
  // frame; `shapes` also rebuilds the colliders' shapes and the body's shape.
  void rebuildBody(BodyRecord& body, bool shapes);
  // Gives the body its shape from its colliders' placements in the
  // centre-of-mass frame; `rebuilt`: the colliders' shapes are new.
  void assembleShape(BodyRecord& body, const std::vector<btTransform>& placements, bool rebuilt);
  void switchKinematic(BodyRecord& body);
  // Copies the record's and the component's settings into the body's slot.
  void refreshSlot(BodyRecord& body);
  // Whether nothing in the body transform's chain was written since the
  // slot's synced pose, and taking the chain as it is now.
  bool bodyUnchanged(const BodySlot& slot, const BodyRecord& body) const;
  void rememberBody(BodySlot& slot, BodyRecord& body);
  void dropContacts(btCollisionObject& object);

  bool contactAllowed(const Collider& a, const GameObject& objectA, const Collider& b,
                      const GameObject& objectB) const;

  // ---- The step ----
  void applySettings();
  void syncBody(BodySlot& body, float dt);
  void stepWheels(float dt);
  void applyForces();
  void writeBack();
  // Just before the solver takes a manifold: ignored pairs out, materials in.
  void prepareContact(btPersistentManifold& manifold);
  void clampSpin();        // before integration: maximum angular velocities
  void sweepFastBodies();  // before integration: continuous collision detection
  btDiscreteDynamicsWorld& dynamics();

  PhysicsSettings settings_;
  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<BodySlot> slots_;       // by the bodies' index
  std::vector<BodyRecord*> forced_;   // the bodies with forces for the next step
  uint64_t steps_ = 0;                // fixed steps taken
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // every registered collider, any order
  std::vector<ColliderRecord*> standalone_;
  // Joints and wheels, with the handle each holds to this system.
  template <class T>
  struct Registered {
    T* component;
    PhysicsWorld** handle;
  };
  std::vector<Registered<ConfigurableJoint>> joints_;
  std::vector<Registered<WheelCollider>> wheels_;
  std::set<std::pair<int64_t, int64_t>> ignoredPairs_;
  int bodiesRevision_ = 0;
};

// Shorthand for world.system<PhysicsWorld>().
PhysicsWorld& Physics(World& world);

}  // namespace engine
