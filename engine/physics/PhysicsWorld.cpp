// The physics world: construction, and which colliders touch (layers,
// ignored pairs, the contact filter and materials). Registration, bodies,
// the step and the queries are in the PhysicsWorld*.cpp files beside it.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/BodySlot.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

PhysicsWorld& Physics(World& world) { return world.system<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(*this, world)) {
  // With this callback installed, Bullet asks PairFilter instead of comparing the filter groups
  // and masks given when objects are added.
  impl_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&impl_->filter);
  // Static colliders update their bounds only when they move.
  impl_->dynamics.setForceUpdateAllAabbs(false);
  btContactSolverInfo& solver = impl_->dynamics.getSolverInfo();
  // Friction then acts along two directions in the contact plane instead of one.
  solver.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
  // Penetrations are pushed out without gaining speed, so resting and
  // inelastic contacts do not bounce.
  solver.m_splitImpulsePenetrationThreshold = 0;
  applySettings();
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the systems; release any that did not.
  while (!joints_.empty()) removeJoint(*joints_.back().component);
  while (!wheels_.empty()) removeWheel(*wheels_.back().component);
  while (!bodies_.empty()) removeBody(*bodies_.back()->component);
  while (!colliders_.empty()) removeCollider(*colliders_.back()->component);
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamics() { return impl_->dynamics; }

btRigidBody& PhysicsWorld::fixedBody() { return impl_->fixed; }

// ---------------------------------------------------------------- layers and pairs

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const CollisionOwner* a = OwnerOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
  const CollisionOwner* b = OwnerOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
  if (!a || !b) return false;
  if (a->body && a->body == b->body) return false;
  if (a->trigger || b->trigger) return a->bodyLike || b->bodyLike;
  return a->dynamic || b->dynamic;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // Out-of-range layers are pulled to the nearest valid one, so 40 acts as 31 and -1 as 0; a shift
  // by such a number would be undefined.
  const int a = math::Clamp(layerA, 0, 31);
  const int b = math::Clamp(layerB, 0, 31);
  // Changes one bit in one row. It is called both ways round, so ignoring 3 and 5 clears bit 5 of
  // row 3 and bit 3 of row 5 and the table stays symmetric.
  auto set = [&](int row, int bit) {
    LayerMask& mask = settings_.layerCollisionMasks[static_cast<size_t>(row)];
    mask = ignore ? mask & ~(LayerMask{1} << bit) : mask | (LayerMask{1} << bit);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return !LayersCollide(settings_, math::Clamp(layerA, 0, 31), math::Clamp(layerB, 0, 31));
}

namespace {
// Puts the smaller id first, so that a pair has one key whichever way round it is given: ids 7 and
// 4 give (4, 7), as do 4 and 7.
std::pair<int64_t, int64_t> PairKey(const Collider& a, const Collider& b) {
  const int64_t x = a.instanceId();
  const int64_t y = b.instanceId();
  return x < y ? std::pair{x, y} : std::pair{y, x};
}
}  // namespace

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  if (ignore) {
    ignoredPairs_.insert(PairKey(a, b));
  } else {
    ignoredPairs_.erase(PairKey(a, b));
  }
  // A sleeping body would go on resting on a collider it now ignores, so both sides are woken.
  for (const Collider* c : {&a, &b}) {
    if (c->attachedRigidbody()) c->attachedRigidbody()->WakeUp();
  }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return ignoredPairs_.count(PairKey(a, b)) > 0;
}

// Scans the whole set, since the id can be on either side of a key. erase returns the next
// iterator, so the loop advances itself only when nothing was erased.
void PhysicsWorld::forgetCollider(const Collider& collider) {
  const int64_t id = collider.instanceId();
  for (auto it = ignoredPairs_.begin(); it != ignoredPairs_.end();) {
    it = (it->first == id || it->second == id) ? ignoredPairs_.erase(it) : std::next(it);
  }
}

namespace {

// What a contact needs of one side's collider at a child index: for a body
// with one collider its slot has it all, else it comes from the collider.
struct ContactSide {
  const Collider* collider = nullptr;
  const GameObject* object = nullptr;  // the collider's (its layer)
  const PhysicMaterial* material = nullptr;
  bool trigger = false;
};

ContactSide SideOf(const btCollisionObject& object, const CollisionOwner& owner, int childIndex,
                   const std::vector<BodySlot>& slots, const PhysicMaterial& worldDefault) {
  const int index = object.getUserIndex();
  if (index >= 0) {
    const BodySlot& slot = slots[static_cast<size_t>(index)];
    if (slot.only) return {slot.only, slot.onlyObject, slot.material ? slot.material : &worldDefault, false};
  }
  const Collider* c = owner.collider(childIndex);
  if (!c) return {};
  return {c, &c->gameObject(), &c->materialInUse(worldDefault), c->isTrigger()};
}

}  // namespace

bool PhysicsWorld::contactAllowed(const Collider& a, const Collider& b) const {
  return contactAllowed(a, a.gameObject(), b, b.gameObject());
}

bool PhysicsWorld::contactAllowed(const Collider& a, const GameObject& objectA, const Collider& b,
                                  const GameObject& objectB) const {
  // With no layer pair ignored anywhere, layers need not be read.
  if (!impl_->allLayersCollide && !LayersCollide(settings_, objectA.layer(), objectB.layer())) return false;
  return ignoredPairs_.empty() || !ignoredPairs_.count(PairKey(a, b));
}

void PhysicsWorld::prepareContact(btPersistentManifold& manifold) {
  const btCollisionObject& object0 = *manifold.getBody0();
  const btCollisionObject& object1 = *manifold.getBody1();
  const CollisionOwner* owner0 = OwnerOf(&object0);
  const CollisionOwner* owner1 = OwnerOf(&object1);
  if (!owner0 || !owner1) return;
  const btRigidBody* body0 = btRigidBody::upcast(&object0);
  const btRigidBody* body1 = btRigidBody::upcast(&object1);
  // What a pair of child shapes gives; the points of a manifold mostly
  // share one pair, so it is worked out again only when the pair changes.
  struct PairTerms {
    int index0 = -1;
    int index1 = -1;
    bool known = false;
    bool present = false;  // both colliders exist
    bool collide = false;
    bool trigger = false;
    float staticFriction = 0;
    float dynamicFriction = 0;
    float bounce = 0;
  } terms;
  for (int p = manifold.getNumContacts() - 1; p >= 0; --p) {
    btManifoldPoint& point = manifold.getContactPoint(p);
    if (!terms.known || point.m_index0 != terms.index0 || point.m_index1 != terms.index1) {
      terms.known = true;
      terms.index0 = point.m_index0;
      terms.index1 = point.m_index1;
      const ContactSide s0 = SideOf(object0, *owner0, point.m_index0, slots_, settings_.defaultMaterial);
      const ContactSide s1 = SideOf(object1, *owner1, point.m_index1, slots_, settings_.defaultMaterial);
      terms.present = s0.collider && s1.collider;
      if (terms.present) {
        terms.collide = contactAllowed(*s0.collider, *s0.object, *s1.collider, *s1.object);
        terms.trigger = s0.trigger || s1.trigger;
        const PhysicMaterial& m0 = *s0.material;
        const PhysicMaterial& m1 = *s1.material;
        terms.staticFriction =
            PhysicMaterial::Combine(m0.staticFriction, m0.frictionCombine, m1.staticFriction, m1.frictionCombine);
        terms.dynamicFriction =
            PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction, m1.frictionCombine);
        terms.bounce = PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
      }
    }
    if (!terms.present) continue;
    if (!terms.collide) {
      manifold.removeContactPoint(p);
      continue;
    }
    if (terms.trigger) continue;
    btVector3 relative(0, 0, 0);
    if (body0)
      relative += body0->getVelocityInLocalPoint(point.getPositionWorldOnA() - body0->getCenterOfMassPosition());
    if (body1)
      relative -= body1->getVelocityInLocalPoint(point.getPositionWorldOnB() - body1->getCenterOfMassPosition());
    const btVector3& n = point.m_normalWorldOnB;
    const bool sliding = (relative - n * relative.dot(n)).length2() > 1e-4f;
    point.m_combinedFriction = sliding ? terms.dynamicFriction : terms.staticFriction;
    point.m_combinedRestitution = terms.bounce;
  }
}

}  // namespace engine
