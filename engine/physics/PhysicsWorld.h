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
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class CharacterController;
class Collider;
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

 private:
  friend class CharacterController;
  friend class Collider;
  friend class ConfigurableJoint;
  friend class Rigidbody;
  friend class WheelCollider;
  struct Impl;

  // Which colliders a query may report.
  struct QueryFilter {
    LayerMask mask = kAllLayers;
    bool hitTriggers = true;
    const Rigidbody* ignoreBody = nullptr;
    const Collider* ignoreCollider = nullptr;
    bool accepts(const Collider& collider) const;
  };
  QueryFilter makeFilter(LayerMask mask, QueryTriggerInteraction triggers) const;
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
  // Length that reaches past every collider from `origin`.
  float unlimitedLength(const Vec3& origin) const;
  // Whether two colliders may touch (layers and ignored pairs).
  bool collides(const Collider& a, const Collider& b) const;

  // ---- Registration (from the components) ----
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void colliderChanged(Collider& collider);
  void forgetCollider(const Collider& collider);  // drops its ignored pairs
  void addJoint(ConfigurableJoint& joint);
  void removeJoint(ConfigurableJoint& joint);
  void addWheel(WheelCollider& wheel);
  void removeWheel(WheelCollider& wheel);
  void gravityFlagChanged(Rigidbody& body);
  void collisionDetectionChanged(Rigidbody& body);

  // ---- Bodies and colliders ----
  Rigidbody* findBody(const Transform& from) const;
  void attach(Collider& collider);
  void detach(Collider& collider);
  void createStandalone(Collider& collider);
  // Places a standalone collider where its transform is (when it moved, or always).
  void placeStandalone(Collider& collider, bool always);
  void configureBody(Rigidbody& body);
  // Recomputes child placements, mass properties and the centre-of-mass
  // frame; `shapes` also rebuilds the colliders' shapes and the compound.
  void rebuildBody(Rigidbody& body, bool shapes);
  void switchKinematic(Rigidbody& body);
  // Places the body's simulation at a pose of its centre-of-mass frame and
  // writes the matching object pose to its transform.
  void teleportBody(Rigidbody& body, const Vec3& comPosition, const Quat& comRotation);
  void dropContacts(btCollisionObject& object);

  // ---- The step ----
  void applySettings();
  void syncBody(Rigidbody& body, float dt);
  void stepWheels(float dt);
  void applyForces();
  void writeBack();
  void filterContacts();   // after collision detection: ignored pairs out, materials in
  void clampSpin();        // before integration: maximum angular velocities
  void sweepFastBodies();  // before integration: continuous collision detection
  btDiscreteDynamicsWorld& dynamics();
  btRigidBody& fixedBody();

  PhysicsSettings settings_;
  std::unique_ptr<Impl> impl_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> standalone_;
  std::vector<ConfigurableJoint*> joints_;
  std::vector<WheelCollider*> wheels_;
  std::set<std::pair<int64_t, int64_t>> ignoredPairs_;
};

// Shorthand for world.system<PhysicsWorld>().
PhysicsWorld& Physics(World& world);

}  // namespace engine
