#pragma once
// PhysicsWorld's Bullet objects and the helpers its parts share (internal to
// the physics module).

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BodySlot.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeShare.h"

namespace engine {

inline const CollisionOwner* OwnerOf(const btCollisionObject* object) {
  return static_cast<const CollisionOwner*>(object->getUserPointer());
}

inline bool LayersCollide(const PhysicsSettings& settings, int a, int b) {
  return ((settings.layerCollisionMasks[static_cast<size_t>(a)] >> b) & 1u) &&
         ((settings.layerCollisionMasks[static_cast<size_t>(b)] >> a) & 1u);
}

// Which object pairs the broadphase passes on: pairs with something to
// simulate or report. Layers and ignored pairs are checked per contact, so
// that changes to them apply to pairs that already overlap.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// A transform's placement in the frame of its ancestor `body` (rotation and
// position relative to the body's, scale absolute), composed from the local
// placements so that it does not drift with the body's world pose.
struct LocalPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};
LocalPose PoseInBody(const Transform& t, const Transform& body);

// World pose of a body's centre-of-mass frame for an object pose, and back.
inline void ComPose(const BodyRecord& r, const Vec3& position, const Quat& rotation, Vec3& comPosition,
                    Quat& comRotation) {
  comPosition = position + rotation * r.centerOfMass;
  comRotation = math::Normalize(rotation * r.inertiaRotation);
}
inline void ObjectPose(const BodyRecord& r, const Vec3& comPosition, const Quat& comRotation, Vec3& position,
                       Quat& rotation) {
  rotation = math::Normalize(comRotation * math::Inverse(r.inertiaRotation));
  position = comPosition - rotation * r.centerOfMass;
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

struct PhysicsWorld::Impl : StepHooks {
  Impl(PhysicsWorld& owner, World& world)
      : owner(owner),
        dispatcher(&configuration),
        solver(*this),
        dynamics(&dispatcher, &broadphase, &solver, &configuration, *this),
        fixed(0, nullptr, nullptr),
        contacts(world, owner) {}

  void beforeContact(btPersistentManifold& manifold) override { owner.prepareContact(manifold); }
  void beforeIntegrate() override {
    owner.clampSpin();
    owner.sweepFastBodies();
  }

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  PairFilter filter;
  ContactSolver solver;
  DynamicsWorld dynamics;
  btRigidBody fixed;  // the world side of joints without a connected body
  BodyPool bodyPool;  // the bodies' storage (their records go before it)
  ContactEvents contacts;
  ShapeShare shapes;
  Vec3 appliedGravity{NAN, NAN, NAN};
  float stepDelta = 0;
  bool allLayersCollide = true;  // no layer pair ignored, as of this step
  // Bodies slowed for this step by the continuous sweep, with their velocity.
  std::vector<std::pair<BodyRecord*, Vec3>> sweptBodies;
  // The moving bodies by hierarchy depth, for the write-back (kept between steps).
  std::vector<std::pair<int, BodySlot*>> moving;
  float appliedSleepLinear = -1;
  float appliedSleepAngular = -1;
};

}  // namespace engine
