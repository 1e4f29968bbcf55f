/*
 * Keeps a Bullet world in step with the engine's transforms and answers ray, sweep and overlap
 * queries on it. A collider either joins the compound shape of the nearest simulated body above it
 * or stands alone as its own collision object; attach and detach move it between the two. Each
 * fixed step copies settings and transforms into Bullet, runs wheels, joints and forces, advances
 * once and writes the new poses back. During that advance, Impl's two hooks filter contacts before
 * the solver and limit spin and fast motion after it. The synced poses tell moves made by code
 * from simulated ones.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/QueryCallbacks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeUtil.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// The user pointers set in addBody and createStandalone lead to a CollisionOwner, which is what
// makes this cast valid. An object without one gives null, and callers skip it.
const CollisionOwner* OwnerOf(const btCollisionObject* object) {
  return static_cast<const CollisionOwner*>(object->getUserPointer());
}

// Both rows must agree: if row 3 has bit 5 cleared, layers 3 and 5 do not collide even when row 5
// still has bit 3 set. Layers must be 0..31 here; the public functions clamp before calling.
bool LayersCollide(const PhysicsSettings& settings, int a, int b) {
  return ((settings.layerCollisionMasks[static_cast<size_t>(a)] >> b) & 1u) &&
         ((settings.layerCollisionMasks[static_cast<size_t>(b)] >> a) & 1u);
}

// Which object pairs the broadphase passes on: pairs with something to
// simulate or report. Layers and ignored pairs are checked per contact, so
// that changes to them apply to pairs that already overlap.
class PairFilter : public btOverlapFilterCallback {
 public:
  // Two colliders of one body never pair, which includes a standalone trigger that moves with it.
  // A trigger needs something body-like on either side, so a static trigger over static ground is
  // dropped. Two solid objects need a dynamic one, so kinematic against static is dropped too. The
  // answer is taken when a pair forms, so a change of these flags needs the object to be added
  // again, as switchKinematic does.
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const CollisionOwner* a = OwnerOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const CollisionOwner* b = OwnerOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return false;
    if (a->body && a->body == b->body) return false;
    if (a->trigger || b->trigger) return a->bodyLike || b->bodyLike;
    return a->dynamic || b->dynamic;
  }
};

// A transform's placement in the frame of its ancestor `body` (rotation and
// position relative to the body's, scale absolute), composed from the local
// placements so that it does not drift with the body's world pose.
struct LocalPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};

// Recurses up to the body, whose own pose is the identity with its world scale, then applies each
// local placement on the way down. Example without rotation: body scale 2, child at x = 1 with
// scale 3, grandchild at x = 1. The child lands at 2 with scale 6, the grandchild at 2 + 6 = 8.
LocalPose PoseInBody(const Transform& t, const Transform& body) {
  if (&t == &body || !t.parent()) return {Vec3(0.0f), math::kIdentity, body.lossyScale()};
  const LocalPose parent = PoseInBody(*t.parent(), body);
  return {parent.position + parent.rotation * (parent.scale * t.localPosition()),
          math::Normalize(parent.rotation * t.localRotation()), parent.scale * t.localScale()};
}

// Number of ancestors: 0 for a root. writeBack sorts by it.
int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

glm::mat3 Diagonal(const Vec3& d) {
  glm::mat3 m(0.0f);
  m[0][0] = d.x;
  m[1][1] = d.y;
  m[2][2] = d.z;
  return m;
}

// Keeps the order of the remaining entries. For a body's colliders_ that order matters, since the
// position in the list is the child index in the compound shape.
template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

// The Bullet objects, kept out of the header. Members are built in declaration order and destroyed
// in reverse, so the dynamics world, which holds pointers to the configuration, dispatcher,
// broadphase and solver, must stay declared after them.
struct PhysicsWorld::Impl : StepHooks {
  Impl(PhysicsWorld& owner, World& world)
      : owner(owner),
        dispatcher(&configuration),
        dynamics(&dispatcher, &broadphase, &solver, &configuration, *this),
        fixed(0, nullptr, nullptr),
        contacts(world) {}

  void beforeSolve() override { owner.filterContacts(); }
  // The velocities are final once the solver is done but positions have not moved yet, so a limit
  // set here already holds for this step's motion.
  void beforeIntegrate() override {
    owner.clampSpin();
    owner.sweepFastBodies();
  }

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  PairFilter filter;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld dynamics;
  btRigidBody fixed;  // the world side of joints without a connected body
  ContactEvents contacts;
  // NaN differs from every value, itself included, so the first applySettings always passes the
  // gravity on. The -1 of the sleep speeds below does the same for settings of zero or more.
  Vec3 appliedGravity{NAN, NAN, NAN};
  // Set just before stepSimulation, because sweepFastBodies runs inside it and gets no time step
  // of its own.
  float stepDelta = 0;
  // Bodies slowed for this step by the continuous sweep, with their velocity.
  std::vector<std::pair<Rigidbody*, Vec3>> sweptBodies;
  float appliedSleepLinear = -1;
  float appliedSleepAngular = -1;
};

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

// Each call takes its entry off the list, which ends the loop. Bodies go before standalone
// colliders because removeBody attaches a body's colliders again, and those can end up in the
// standalone list that is emptied last.
PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the systems; release any that did not.
  while (!joints_.empty()) {
    ConfigurableJoint* joint = joints_.back();
    removeJoint(*joint);
  }
  while (!wheels_.empty()) removeWheel(*wheels_.back());
  while (!bodies_.empty()) removeBody(*bodies_.back());
  while (!standalone_.empty()) removeCollider(*standalone_.back());
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamics() { return impl_->dynamics; }

btRigidBody& PhysicsWorld::fixedBody() { return impl_->fixed; }

// ---------------------------------------------------------------- layers and pairs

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

// The per-contact test used by filterContacts: layers first, then the ignored pairs. The check for
// an empty set saves building a key in the common case.
bool PhysicsWorld::collides(const Collider& a, const Collider& b) const {
  if (!LayersCollide(settings_, a.gameObject().layer(), b.gameObject().layer())) return false;
  return ignoredPairs_.empty() || !ignoredPairs_.count(PairKey(a, b));
}

// ---------------------------------------------------------------- registration

Rigidbody* PhysicsWorld::findBody(const Transform& from) const {
  for (const Transform* t = &from; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* body = dynamic_cast<Rigidbody*>(c.get());
      if (body && body->simulated() && body->physics_ == this) return body;
    }
  }
  return nullptr;
}

// Does nothing for a body that is already in the world. physics_ and body_ are set before the
// colliders are visited because findBody accepts only bodies registered here, and attach relies on
// it to find this one.
void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.body_) return;
  rb.physics_ = this;
  rb.shape_ = std::make_unique<btEmptyShape>();
  // The mass and inertia given here are placeholders as far as colliders go; rebuildBody replaces
  // them once the children are known.
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rb.shape_.get(), btVector3(1, 1, 1));
  rb.body_ = std::make_unique<btRigidBody>(info);
  rb.body_->setUserPointer(&rb.owner_);
  rb.kinematicDirty_ = false;
  configureBody(rb);
  // Colliders below that have no nearer body join this one.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
    // Skips colliders that are outside this world, already joined to this body, or closer to
    // another body. The rest may have stood alone or belonged to a body further up, hence the
    // detach before the attach.
    if (c->physics_ != this || c->body_ == &rb || findBody(c->transform()) != &rb) continue;
    detach(*c);
    attach(*c);
  }
  rebuildBody(rb, true);
  // Velocities are set after rebuildBody, which corrects the linear velocity for the shift of the
  // centre of mass. Those asked for before the Bullet body existed apply from here; a kinematic
  // body starts with none.
  rb.body_->setLinearVelocity(ToBt(rb.isKinematic_ ? Vec3(0.0f) : rb.pendingVelocity_));
  rb.body_->setAngularVelocity(ToBt(rb.isKinematic_ ? Vec3(0.0f) : rb.pendingAngularVelocity_));
  rb.pendingVelocity_ = rb.pendingAngularVelocity_ = Vec3(0.0f);
  // Recorded so that the first syncBody does not take the starting pose for a move made by code.
  rb.syncedPosition_ = rb.transform().position();
  rb.syncedRotation_ = rb.transform().rotation();
  dynamics().addRigidBody(rb.body_.get());
  configureBody(rb);  // adding resets the gravity of bodies without it
  bodies_.push_back(&rb);
  for (WheelCollider* wheel : wheels_) wheel->body_ = nullptr;  // resolved again
}

// Joints and wheels let go first, while the Bullet body still exists. physics_ is cleared before
// any collider is attached again, as findBody would otherwise return this same body.
void PhysicsWorld::removeBody(Rigidbody& rb) {
  if (!rb.body_) return;
  for (ConfigurableJoint* joint : joints_) {
    if (joint->uses(rb)) joint->release();
  }
  for (WheelCollider* wheel : wheels_) {
    if (wheel->body_ == &rb) wheel->body_ = nullptr;
  }
  dynamics().removeRigidBody(rb.body_.get());
  std::vector<Collider*> colliders = std::move(rb.colliders_);
  rb.colliders_.clear();
  rb.body_.reset();
  rb.shape_.reset();
  rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = Vec3(0.0f);
  EraseValue(bodies_, &rb);
  rb.physics_ = nullptr;
  // Its colliders join the next body up, or stand alone; so do the
  // standalone ones (triggers) that moved with it.
  for (size_t i = standalone_.size(); i-- > 0;) {
    if (i < standalone_.size() && standalone_[i]->body_ == &rb) colliders.push_back(standalone_[i]);
  }
  for (Collider* c : colliders) {
    // Only standalone colliders own an object to take out of the world. The joined ones lost their
    // compound with the body, so clearing body_ is enough for them.
    if (c->object_) detach(*c);
    c->body_ = nullptr;
    attach(*c);
  }
}

void PhysicsWorld::addCollider(Collider& collider) {
  if (collider.physics_) return;
  collider.physics_ = this;
  attach(collider);
}

// The shape is freed only after detach has removed what points to it: the collision object, or the
// child entry in the body's compound.
void PhysicsWorld::removeCollider(Collider& collider) {
  if (collider.physics_ != this) return;
  detach(collider);
  collider.shape_.reset();
  collider.shapeScale_ = Vec3(0.0f);
  collider.physics_ = nullptr;
}

// Leaves and joins again, so a change of trigger state can also move the collider between a
// compound and its own object. The zero scale marks the shape as not built.
void PhysicsWorld::colliderChanged(Collider& collider) {
  detach(collider);
  collider.shape_.reset();
  collider.shapeScale_ = Vec3(0.0f);
  attach(collider);
}

// Triggers, and colliders that cannot join a body such as meshes, stay standalone even under one.
// They still keep body_, which makes their object kinematic and lets it be treated as part of that
// body.
void PhysicsWorld::attach(Collider& collider) {
  Rigidbody* body = findBody(collider.transform());
  collider.body_ = body;
  if (body && !collider.isTrigger_ && collider.canJoinBody()) {
    body->colliders_.push_back(&collider);
    rebuildBody(*body, true);
  } else {
    createStandalone(collider);
  }
}

void PhysicsWorld::detach(Collider& collider) {
  if (collider.object_) {
    dynamics().removeCollisionObject(collider.object_.get());
    collider.object_.reset();
    Collider* last = standalone_.back();
    // Removes in constant time by moving the last entry into the gap and correcting its index.
    // With A, B, C, removing A leaves C, B, and C now has index 0. When the collider is itself the
    // last, it is written over itself and then popped.
    standalone_[collider.standaloneIndex_] = last;
    last->standaloneIndex_ = collider.standaloneIndex_;
    standalone_.pop_back();
  } else if (Rigidbody* body = collider.body_) {
    auto& list = body->colliders_;
    // A standalone collider without a shape has a body_ but is in no list, so membership is
    // checked before a rebuild is paid for.
    if (std::find(list.begin(), list.end(), &collider) != list.end()) {
      EraseValue(list, &collider);
      if (body->body_) rebuildBody(*body, true);
    }
  }
  collider.body_ = nullptr;
}

void PhysicsWorld::createStandalone(Collider& collider) {
  const Vec3 scale = glm::abs(collider.transform().lossyScale());
  collider.shape_ = collider.createShape(scale);
  collider.shapeScale_ = scale;
  // The collider stays registered without an object, for example a mesh collider before its mesh
  // is set. colliderChanged tries again later.
  if (!collider.shape_) return;  // nothing to collide with yet
  collider.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *collider.object_;
  object.setCollisionShape(collider.shape_.get());
  // Kinematic objects are expected to move, static ones are not; a collider that follows a body,
  // or acts as one, needs the former.
  const bool moving = collider.body_ || collider.actsAsBody();
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  collider.owner_ = CollisionOwner{};
  collider.owner_.body = collider.body_;
  collider.owner_.single = &collider;
  collider.owner_.bodyLike = moving;
  collider.owner_.trigger = collider.isTrigger_;
  object.setUserPointer(&collider.owner_);
  // Placed before it is added, so that the broadphase entry is created with the right bounds.
  placeStandalone(collider, true);
  dynamics().addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  collider.standaloneIndex_ = standalone_.size();
  standalone_.push_back(&collider);
}

// Brings the object to its transform. Without `always` it returns early when nothing changed,
// comparing exactly, so resting colliders cost little per step.
void PhysicsWorld::placeStandalone(Collider& collider, bool always) {
  const Transform& t = collider.transform();
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  const Vec3 scale = t.lossyScale();
  if (!always && position == collider.syncedPosition_ && rotation == collider.syncedRotation_ &&
      scale == collider.syncedScale_) {
    return;
  }
  collider.syncedPosition_ = position;
  collider.syncedRotation_ = rotation;
  collider.syncedScale_ = scale;
  btCollisionObject& object = *collider.object_;
  // Shapes are built from absolute scale, so mirroring from 2 to -2 keeps the shape and changes
  // only the pose.
  if (glm::abs(scale) != collider.shapeScale_) {
    std::unique_ptr<btCollisionShape> shape = collider.createShape(glm::abs(scale));
    if (!shape) shape = std::make_unique<btEmptyShape>();
    // Cached contacts go before the old shape is freed, and the object points to the new shape
    // before the old one is replaced.
    dropContacts(object);
    object.setCollisionShape(shape.get());
    collider.shape_ = std::move(shape);
    collider.shapeScale_ = glm::abs(scale);
  }
  Vec3 center;
  Quat shapeRotation;
  Vec3 absScale;
  collider.shapePose(center, shapeRotation, absScale);
  const btTransform pose = ToBt(center, shapeRotation);
  object.setWorldTransform(pose);
  // The interpolation pose is set along with the world pose, leaving no difference between them
  // that could be read as motion.
  object.setInterpolationWorldTransform(pose);
  // There is no handle during the first placement from createStandalone; adding the object
  // computes its bounds then.
  if (object.getBroadphaseHandle()) dynamics().updateSingleAabb(&object);
}

void PhysicsWorld::addJoint(ConfigurableJoint& joint) {
  if (joint.physics_) return;
  joint.physics_ = this;
  joints_.push_back(&joint);
}

void PhysicsWorld::removeJoint(ConfigurableJoint& joint) {
  if (joint.physics_ != this) return;
  joint.release();
  EraseValue(joints_, &joint);
  joint.physics_ = nullptr;
}

void PhysicsWorld::addWheel(WheelCollider& wheel) {
  if (wheel.physics_) return;
  wheel.physics_ = this;
  wheel.body_ = nullptr;
  wheels_.push_back(&wheel);
}

void PhysicsWorld::removeWheel(WheelCollider& wheel) {
  if (wheel.physics_ != this) return;
  EraseValue(wheels_, &wheel);
  wheel.physics_ = nullptr;
  wheel.body_ = nullptr;
  wheel.grounded_ = false;
}

// Frees the collision algorithms and contact points cached for each pair of this object, since
// these can refer to shapes about to be replaced. The pairs themselves stay, and the next step
// builds new contacts for them. An object not yet in the broadphase has nothing to drop.
void PhysicsWorld::dropContacts(btCollisionObject& object) {
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
    impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &impl_->dispatcher);
  }
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::configureBody(Rigidbody& rb) {
  btRigidBody& body = *rb.body_;
  // Both flags are cleared first, so that a body turned dynamic keeps neither the kinematic flag
  // nor the static one, which Bullet sets on a body given zero mass.
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // forceActivationState is needed both ways, because the plain setter refuses to leave
    // DISABLE_DEACTIVATION. A kinematic body never sleeps, so its pose is read at every step.
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  body.setCollisionFlags(flags);
  rb.owner_.dynamic = !rb.isKinematic_;
  gravityFlagChanged(rb);
  // Bullet's own damping stays off because syncBody applies drag itself.
  body.setDamping(0, 0);
  body.setSleepingThresholds(settings_.sleepLinearSpeed, settings_.sleepAngularSpeed);
  collisionDetectionChanged(rb);
}

void PhysicsWorld::gravityFlagChanged(Rigidbody& rb) {
  if (!rb.body_) return;
  btRigidBody& body = *rb.body_;
  if (rb.useGravity_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(settings_.gravity));
  } else {
    // The flag keeps the world's gravity from being written to this body, when it changes or when
    // the body is added. The zero removes what was set before.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::collisionDetectionChanged(Rigidbody& rb) {
  if (!rb.body_ || !rb.shape_) return;
  btRigidBody& body = *rb.body_;
  // A threshold of zero is what sweepFastBodies takes as no sweep for this body.
  if (rb.collisionDetection_ == CollisionDetectionMode::Discrete || rb.colliders_.empty()) {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
    return;
  }
  // Sweep when a step moves the body by more than its thinnest half size.
  btTransform identity;
  identity.setIdentity();
  btVector3 lo, hi;
  rb.shape_->getAabb(identity, lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  // For bounds of 4 x 1 x 2 m the half sizes are 2, 0.5 and 1, so the threshold is 0.5 m and the
  // swept sphere has a radius of 0.25 m. The floor of 1 mm keeps a flat shape from getting a zero
  // threshold, which would switch the sweep off.
  const float radius = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
  body.setCcdMotionThreshold(radius);
  body.setCcdSweptSphereRadius(radius * 0.5f);
}

// Derives the Bullet side of the body from its colliders: child poses, mass shares, centre of
// mass, inertia and compound shape. With `shapes` the collision shapes are made anew; without it
// the children of the existing compound only move. The kinematic flag must already be right, as it
// decides the mass set at the end.
void PhysicsWorld::rebuildBody(Rigidbody& rb, bool shapes) {
  btRigidBody& body = *rb.body_;
  const Transform& bodyTransform = rb.transform();
  struct Child {
    Collider* collider;
    Vec3 center;
    Quat rotation;
    float mass = 0;
  };
  std::vector<Child> children;
  children.reserve(rb.colliders_.size());
  for (Collider* c : rb.colliders_) {
    const LocalPose pose = PoseInBody(c->transform(), bodyTransform);
    // A missing shape or a changed scale forces new shapes even when the caller did not ask for
    // them.
    if (!c->shape_ || glm::abs(pose.scale) != c->shapeScale_) shapes = true;
    c->childPosition_ = pose.position;
    c->childRotation_ = pose.rotation;
    c->childScale_ = pose.scale;
    children.push_back({c, pose.position + pose.rotation * (pose.scale * c->localCenter()), pose.rotation});
  }
  if (shapes) {
    dropContacts(body);
    for (Child& child : children) {
      Collider& c = *child.collider;
      c.shapeScale_ = glm::abs(c.childScale_);
      c.shape_ = c.createShape(c.shapeScale_);
      if (!c.shape_) c.shape_ = std::make_unique<btEmptyShape>();  // keeps child indices aligned
    }
  }

  // Mass shares by volume (uniform density).
  float totalVolume = 0;
  // `mass` holds the volume until the next loop turns it into a share. With 12 kg and volumes of 1
  // and 3, the children get 3 and 9 kg. If no shape has volume, they get equal parts, 6 and 6.
  for (Child& child : children) {
    child.mass = ShapeVolume(*child.collider->shape_);
    totalVolume += child.mass;
  }
  for (Child& child : children) {
    child.mass = totalVolume > 0 ? rb.mass_ * child.mass / totalVolume : rb.mass_ / static_cast<float>(children.size());
  }

  const Vec3 oldCom = rb.centerOfMass_;
  const Quat oldInertiaRotation = rb.inertiaRotation_;
  if (rb.autoCenterOfMass_) {
    Vec3 com(0.0f);
    // The mean of the child centres weighted by mass: 3 kg at x = 0 and 9 kg at x = 4 give 36 / 12
    // = 3. Without colliders the centre is the object's origin.
    for (const Child& child : children) com += child.center * child.mass;
    rb.centerOfMass_ = children.empty() ? Vec3(0.0f) : com / rb.mass_;
  }
  if (rb.autoInertia_) {
    if (children.empty()) {
      rb.inertia_ = Vec3(rb.mass_ / 6.0f);  // a unit cube
      rb.inertiaRotation_ = math::kIdentity;
    } else {
      glm::mat3 tensor(0.0f);
      for (const Child& child : children) {
        btVector3 local;
        child.collider->shape_->calculateLocalInertia(child.mass, local);
        const glm::mat3 r = glm::mat3_cast(child.rotation);
        const Vec3 d = child.center - rb.centerOfMass_;
        // Turns the child's inertia from its own axes into the body's before adding it.
        tensor += r * Diagonal(FromBt(local)) * glm::transpose(r);
        // The parallel axis theorem moves it to the shared centre. A 3 kg child 3 m away along x
        // adds 3 * 9 = 27 about y and z, and nothing about x.
        tensor += child.mass * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
      }
      const float offDiagonal = std::abs(tensor[0][1]) + std::abs(tensor[0][2]) + std::abs(tensor[1][2]);
      const float trace = tensor[0][0] + tensor[1][1] + tensor[2][2];
      // Off-diagonal terms this small against the trace are rounding. Skipping the diagonalization
      // keeps the inertia frame aligned with the object, so it does not turn from one rebuild to
      // the next.
      if (offDiagonal <= 1e-6f * trace) {
        rb.inertia_ = Vec3(tensor[0][0], tensor[1][1], tensor[2][2]);
        rb.inertiaRotation_ = math::kIdentity;
      } else {
        // glm indexes by column and then row, while this constructor takes rows, hence the swapped
        // indices. diagonalize leaves the principal moments on the diagonal of m and their axes in
        // `principal`.
        btMatrix3x3 m(tensor[0][0], tensor[1][0], tensor[2][0], tensor[0][1], tensor[1][1], tensor[2][1], tensor[0][2],
                      tensor[1][2], tensor[2][2]);
        btMatrix3x3 principal;
        principal.setIdentity();
        m.diagonalize(principal, 1e-6f, 32);
        rb.inertia_ = Vec3(m[0][0], m[1][1], m[2][2]);
        btQuaternion q;
        principal.getRotation(q);
        rb.inertiaRotation_ = math::Normalize(FromBt(q));
      }
      // Bullet reads a zero moment as an axis the body cannot turn about, and empty child shapes
      // can produce zeros, so each is kept above zero.
      rb.inertia_ = glm::max(rb.inertia_, Vec3(1e-7f));
    }
  }

  // The compound, in the centre-of-mass frame.
  const btTransform toCom = ToBt(rb.centerOfMass_, rb.inertiaRotation_).inverse();
  if (children.empty()) {
    if (shapes) {
      auto empty = std::make_unique<btEmptyShape>();
      body.setCollisionShape(empty.get());
      rb.shape_ = std::move(empty);
    }
  } else if (shapes) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    for (const Child& child : children) {
      // Bullet puts a body's origin at its centre of mass with axes along the principal moments,
      // so each child pose is converted from the object's frame to that one.
      compound->addChildShape(toCom * ToBt(child.center, child.rotation), child.collider->shape_.get());
    }
    // The body is given the new compound before the next line frees the old one.
    body.setCollisionShape(compound.get());
    rb.shape_ = std::move(compound);
  } else {
    // This cast and the matching indices hold because attach and detach rebuild with `shapes` set
    // whenever they change the list, so child i is collider i of the current compound.
    auto& compound = static_cast<btCompoundShape&>(*rb.shape_);
    for (size_t i = 0; i < children.size(); ++i) {
      // `false` puts off the bounds, which are then computed once after the loop instead of once
      // per child.
      compound.updateChildTransform(static_cast<int>(i), toCom * ToBt(children[i].center, children[i].rotation), false);
    }
    compound.recalculateLocalAabb();
  }

  const bool kinematic = body.isKinematicObject();
  body.setMassProps(kinematic ? 0 : rb.mass_, kinematic ? btVector3(0, 0, 0) : ToBt(rb.inertia_));
  body.updateInertiaTensor();

  // Keep the object where it is; the centre of mass moves within it.
  const bool frameMoved = oldCom != rb.centerOfMass_ || oldInertiaRotation != rb.inertiaRotation_;
  if (frameMoved) ++rb.comRevision_;
  Vec3 comPosition;
  Quat comRotation;
  rb.comWorldPose(bodyTransform.position(), bodyTransform.rotation(), comPosition, comRotation);
  const btVector3 shift = ToBt(comPosition) - body.getWorldTransform().getOrigin();
  if (kinematic) {
    body.setWorldTransform(ToBt(comPosition, comRotation));
  } else {
    // The centre of mass of a spinning body has a different velocity at its new place: v + w x
    // shift. At 2 rad/s about y, a shift of 1 m along x adds -2 m/s along z. Without this,
    // changing the centre would change the object's motion.
    body.setLinearVelocity(body.getLinearVelocity() + body.getAngularVelocity().cross(shift));
    body.setCenterOfMassTransform(ToBt(comPosition, comRotation));
  }
  collisionDetectionChanged(rb);
  if (body.getBroadphaseHandle()) dynamics().updateSingleAabb(&body);
}

// The body is taken out and added again so that its pairs are judged anew by PairFilter with the
// new dynamic flag. configureBody runs before rebuildBody, which reads the kinematic flag. A body
// that becomes dynamic starts from rest.
void PhysicsWorld::switchKinematic(Rigidbody& rb) {
  btRigidBody& body = *rb.body_;
  dynamics().removeRigidBody(&body);
  configureBody(rb);
  if (!rb.isKinematic_) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  rebuildBody(rb, false);
  dynamics().addRigidBody(&body);
  gravityFlagChanged(rb);
}

void PhysicsWorld::teleportBody(Rigidbody& rb, const Vec3& comPosition, const Quat& comRotation) {
  btRigidBody& body = *rb.body_;
  body.setCenterOfMassTransform(ToBt(comPosition, comRotation));
  // Undoes the centre-of-mass frame to get the object's pose. With the centre at (0, 1, 0), no
  // rotation and comPosition (5, 3, 0), the object goes to (5, 2, 0).
  const Quat objectRotation = math::Normalize(comRotation * math::Inverse(rb.inertiaRotation_));
  rb.transform().SetPositionAndRotation(comPosition - objectRotation * rb.centerOfMass_, objectRotation);
  // Read back from the transform instead of copied, because passing through a parent can round the
  // values, and syncBody compares exactly.
  rb.syncedPosition_ = rb.transform().position();
  rb.syncedRotation_ = rb.transform().rotation();
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::applySettings() {
  Impl& impl = *impl_;
  if (settings_.gravity != impl.appliedGravity) {
    impl.appliedGravity = settings_.gravity;
    impl.dynamics.setGravity(ToBt(settings_.gravity));
  }
  if (settings_.sleepLinearSpeed != impl.appliedSleepLinear ||
      settings_.sleepAngularSpeed != impl.appliedSleepAngular) {
    impl.appliedSleepLinear = settings_.sleepLinearSpeed;
    impl.appliedSleepAngular = settings_.sleepAngularSpeed;
    for (Rigidbody* rb : bodies_)
      rb->body_->setSleepingThresholds(settings_.sleepLinearSpeed, settings_.sleepAngularSpeed);
  }
  btContactSolverInfo& solver = impl.dynamics.getSolverInfo();
  solver.m_numIterations = std::max(settings_.defaultSolverIterations, 1);
  solver.m_restitutionVelocityThreshold = settings_.bounceThreshold;
}

// The order matters: colliders and bodies take their transforms before wheels probe the world, and
// applyForces comes after wheels and joints so that anything they add to the bodies' totals counts
// in this step. Contacts are dispatched last, when transforms and velocities are those of the
// finished step. A step of zero or less does nothing.
void PhysicsWorld::onFixedStep(float fixedDelta) {
  if (fixedDelta <= 0) return;
  applySettings();
  for (size_t i = 0; i < standalone_.size(); ++i) placeStandalone(*standalone_[i], false);
  for (Rigidbody* rb : bodies_) syncBody(*rb, fixedDelta);
  stepWheels(fixedDelta);
  for (ConfigurableJoint* joint : joints_) joint->preStep(fixedDelta);
  applyForces();
  impl_->stepDelta = fixedDelta;
  // Zero substeps makes Bullet advance once by exactly fixedDelta, with no time carried over or
  // interpolated.
  impl_->dynamics.stepSimulation(fixedDelta, 0, fixedDelta);
  // The sweep slowed these bodies only to shorten this step's motion; they get their speed back
  // before anything else reads it.
  for (auto& [rb, velocity] : impl_->sweptBodies) rb->body_->setLinearVelocity(ToBt(velocity));
  impl_->sweptBodies.clear();
  writeBack();
  for (ConfigurableJoint* joint : joints_) joint->postStep();
  impl_->contacts.dispatch(impl_->dispatcher, settings_.contactOffset);
}

// Prepares one body for the step: applies a pending kinematic switch, follows changes to its
// colliders, takes over a pose set by code, then applies frozen axes and drag.
void PhysicsWorld::syncBody(Rigidbody& rb, float dt) {
  if (rb.kinematicDirty_) {
    rb.kinematicDirty_ = false;
    switchKinematic(rb);
  }
  // Colliders moved or rescaled within the body, or mass settings changed.
  bool shapes = false;
  bool moved = false;
  for (Collider* c : rb.colliders_) {
    const LocalPose pose = PoseInBody(c->transform(), rb.transform());
    // A new absolute scale needs new shapes, while a new pose only moves the child. A mirrored
    // scale, 2 to -2, counts as moved, since it changes where the centre lies but not the shape.
    if (glm::abs(pose.scale) != c->shapeScale_) {
      shapes = true;
    } else if (pose.position != c->childPosition_ || pose.rotation != c->childRotation_ ||
               pose.scale != c->childScale_) {
      moved = true;
    }
  }
  if (shapes || moved) rebuildBody(rb, shapes);

  btRigidBody& body = *rb.body_;
  const Vec3 position = rb.transform().position();
  const Quat rotation = rb.transform().rotation();
  Vec3 comPosition;
  Quat comRotation;
  rb.comWorldPose(position, rotation, comPosition, comRotation);
  if (body.isKinematicObject()) {
    // Swept there during the step; Bullet derives the velocity.
    body.setWorldTransform(ToBt(comPosition, comRotation));
    // Bullet gets a kinematic body's velocity from the difference between its interpolation pose
    // and its world pose: 0.1 m in a 0.02 s step is 5 m/s. Making the two equal turns a teleport
    // into no velocity at all.
    if (rb.teleportKinematic_) body.setInterpolationWorldTransform(body.getWorldTransform());
  } else {
    // writeBack and teleportBody record the pose they leave, so a difference here means the
    // transform was changed since, by code or by a parent. The body follows and wakes up.
    if (position != rb.syncedPosition_ || rotation != rb.syncedRotation_) {
      body.setCenterOfMassTransform(ToBt(comPosition, comRotation));
      body.activate(true);
      dynamics().updateSingleAabb(&body);
    }
    const auto freeAxis = [&](RigidbodyConstraints flag) { return HasAny(rb.constraints_, flag) ? 0.0f : 1.0f; };
    const btVector3 linear(freeAxis(RigidbodyConstraints::FreezePositionX),
                           freeAxis(RigidbodyConstraints::FreezePositionY),
                           freeAxis(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(freeAxis(RigidbodyConstraints::FreezeRotationX),
                            freeAxis(RigidbodyConstraints::FreezeRotationY),
                            freeAxis(RigidbodyConstraints::FreezeRotationZ));
    // The factors stop the solver and forces from moving the body along a frozen axis; multiplying
    // the velocities below also removes any speed already there.
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // Dividing instead of using 1 - drag * dt keeps the factor positive for large drag. With drag
    // 5 and dt 0.02 it is 1 / 1.1, about 0.91; with drag 100 it is 1 / 3, where the subtraction
    // would give -1 and reverse the motion.
    const float linearKeep = 1.0f / (1.0f + rb.drag_ * dt);
    const float angularKeep = 1.0f / (1.0f + rb.angularDrag_ * dt);
    body.setLinearVelocity(body.getLinearVelocity() * linear * linearKeep);
    body.setAngularVelocity(body.getAngularVelocity() * angular * angularKeep);
  }
  rb.teleportKinematic_ = false;
  rb.syncedPosition_ = position;
  rb.syncedRotation_ = rotation;
  rb.stepStartVelocity_ = FromBt(body.getLinearVelocity());
  rb.stepStartAngularVelocity_ = FromBt(body.getAngularVelocity());
}

// Two passes, because each wheel is told how many wheels of its body touch the ground, and that is
// known only after all have probed. With three of four wheels down, each of the four gets 3. A
// wheel with no body, or whose body has none down, gets 1 and never 0.
void PhysicsWorld::stepWheels(float dt) {
  std::unordered_map<const Rigidbody*, int> grounded;
  for (WheelCollider* wheel : wheels_) {
    if (!wheel->body_) wheel->body_ = findBody(wheel->transform());
    if (wheel->probe(*this) && wheel->body_) ++grounded[wheel->body_];
  }
  for (WheelCollider* wheel : wheels_) {
    const auto it = grounded.find(wheel->body_);
    wheel->applyForces(dt, it == grounded.end() ? 1 : it->second);
  }
}

void PhysicsWorld::applyForces() {
  for (Rigidbody* rb : bodies_) {
    btRigidBody& body = *rb->body_;
    const bool any = rb->force_ != Vec3(0.0f) || rb->torque_ != Vec3(0.0f) || rb->impulse_ != Vec3(0.0f) ||
                     rb->angularImpulse_ != Vec3(0.0f);
    if (any && !body.isKinematicObject()) {
      // A sleeping body would not be moved, so any push wakes it.
      body.activate(true);
      // Impulses change the velocity at once, forces over the coming step: on 10 kg, an impulse of
      // 20 N s adds 2 m/s, while a force of 20 N over 0.02 s adds 0.04 m/s.
      body.applyCentralImpulse(ToBt(rb->impulse_));
      body.applyTorqueImpulse(ToBt(rb->angularImpulse_));
      body.applyCentralForce(ToBt(rb->force_));
      body.applyTorque(ToBt(rb->torque_));
    }
    // Cleared for kinematic bodies too, so that pushes gathered meanwhile do not all act when the
    // body turns dynamic.
    rb->force_ = rb->torque_ = rb->impulse_ = rb->angularImpulse_ = Vec3(0.0f);
  }
}

void PhysicsWorld::writeBack() {
  std::vector<std::pair<int, Rigidbody*>> moving;
  for (Rigidbody* rb : bodies_) {
    // Kinematic bodies are led by their transforms and sleeping ones have not moved, so neither is
    // written.
    if (!rb->body_->isKinematicObject() && rb->body_->isActive()) moving.emplace_back(Depth(rb->transform()), rb);
  }
  // Parents first, so that children land on their own simulated poses.
  std::stable_sort(moving.begin(), moving.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, rb] : moving) {
    const btTransform& pose = rb->body_->getWorldTransform();
    const Quat objectRotation = math::Normalize(FromBt(pose.getRotation()) * math::Inverse(rb->inertiaRotation_));
    const Vec3 objectPosition = FromBt(pose.getOrigin()) - objectRotation * rb->centerOfMass_;
    rb->transform().SetPositionAndRotation(objectPosition, objectRotation);
    rb->syncedPosition_ = rb->transform().position();
    rb->syncedRotation_ = rb->transform().rotation();
  }
}

// Runs after collision detection and before the solver. It removes contacts that layers or ignored
// pairs forbid, then sets friction and restitution of the rest from the current materials,
// replacing the values Bullet stored in the point.
void PhysicsWorld::filterContacts() {
  btCollisionDispatcher& dispatcher = impl_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const CollisionOwner* owner0 = OwnerOf(manifold->getBody0());
    const CollisionOwner* owner1 = OwnerOf(manifold->getBody1());
    if (!owner0 || !owner1) continue;
    const btRigidBody* body0 = btRigidBody::upcast(manifold->getBody0());
    const btRigidBody* body1 = btRigidBody::upcast(manifold->getBody1());
    // Goes backwards because removeContactPoint moves the last point into the gap; that one has
    // already been handled, so none is missed.
    for (int p = manifold->getNumContacts() - 1; p >= 0; --p) {
      btManifoldPoint& point = manifold->getContactPoint(p);
      const Collider* c0 = owner0->collider(point.m_index0);
      const Collider* c1 = owner1->collider(point.m_index1);
      if (!c0 || !c1) continue;
      if (!collides(*c0, *c1)) {
        manifold->removeContactPoint(p);
        continue;
      }
      // The solver does not push on triggers, so they need no material values. Their points stay
      // in the manifold for the contact events.
      if (c0->isTrigger_ || c1->isTrigger_) continue;
      const PhysicMaterial& m0 = c0->material_ ? *c0->material_ : settings_.defaultMaterial;
      const PhysicMaterial& m1 = c1->material_ ? *c1->material_ : settings_.defaultMaterial;
      // Velocity of the first surface relative to the second at the contact, spin included. A
      // standalone collider is not a rigid body, so upcast gives null and it counts as still.
      btVector3 relative(0, 0, 0);
      if (body0)
        relative += body0->getVelocityInLocalPoint(point.getPositionWorldOnA() - body0->getCenterOfMassPosition());
      if (body1)
        relative -= body1->getVelocityInLocalPoint(point.getPositionWorldOnB() - body1->getCenterOfMassPosition());
      const btVector3& n = point.m_normalWorldOnB;
      // Only the part along the surface counts, compared squared. For (0.03, -2, 0) with normal
      // (0, 1, 0), 0.03 m/s remains, and 0.0009 is above 0.0001, so the contact slides.
      const bool sliding = (relative - n * relative.dot(n)).length2() > 1e-4f;
      point.m_combinedFriction =
          sliding
              ? PhysicMaterial::Combine(m0.dynamicFriction, m0.frictionCombine, m1.dynamicFriction, m1.frictionCombine)
              : PhysicMaterial::Combine(m0.staticFriction, m0.frictionCombine, m1.staticFriction, m1.frictionCombine);
      point.m_combinedRestitution =
          PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    }
  }
}

// Runs after the solver, so spin gained from contacts is limited too. Scaling keeps the axis: with
// a limit of 7, (0, 14, 0) is halved. A limit that is not finite means no limit.
void PhysicsWorld::clampSpin() {
  btAlignedObjectArray<btRigidBody*>& bodies = impl_->dynamics.getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    btRigidBody* body = bodies[i];
    const CollisionOwner* owner = OwnerOf(body);
    if (!owner || !owner->body || body->isKinematicObject()) continue;
    const float limit = owner->body->maxAngularVelocity_;
    if (!std::isfinite(limit)) continue;
    const btVector3 spin = body->getAngularVelocity();
    const float speed = spin.length();
    if (speed > limit) body->setAngularVelocity(spin * (limit / speed));
  }
}

void PhysicsWorld::sweepFastBodies() {
  // Bullet sweeps only convex bodies; ours are compounds, so this does the
  // same for all: a body that would move further than its threshold this
  // step sweeps a sphere along the way and stops where it first hits.
  const float dt = impl_->stepDelta;
  for (Rigidbody* rb : bodies_) {
    btRigidBody& body = *rb->body_;
    if (rb->collisionDetection_ == CollisionDetectionMode::Discrete || body.isKinematicObject() || !body.isActive()) {
      continue;
    }
    const float threshold = body.getCcdMotionThreshold();
    const Vec3 from = FromBt(body.getWorldTransform().getOrigin());
    const Vec3 motion = FromBt(body.getLinearVelocity()) * dt;
    const float distance = math::Magnitude(motion);
    // Bodies without a sweep threshold, and those moving less than it, are left to ordinary
    // collision detection.
    if (threshold <= 0 || distance <= threshold) continue;
    const int layer = rb->gameObject().layer();
    // The sweep passes over the body's own colliders, triggers and layers it does not collide
    // with, taking the layer of the body's object.
    SweepHit sweep(from, from + motion, [&](const Collider& c) {
      return c.attachedRigidbody() != rb && !c.isTrigger() && LayersCollide(settings_, layer, c.gameObject().layer());
    });
    btSphereShape sphere(body.getCcdSweptSphereRadius());
    impl_->dynamics.convexSweepTest(&sphere, ToBt(from, math::kIdentity), ToBt(from + motion, math::kIdentity), sweep);
    if (!sweep.found()) continue;
    impl_->sweptBodies.emplace_back(rb, FromBt(body.getLinearVelocity()));
    // Example: 50 m/s over 0.02 s is 1 m. With a hit after 0.4 m the velocity becomes 20 m/s,
    // which covers just that distance in this step. onFixedStep then restores the 50 m/s saved
    // above.
    body.setLinearVelocity(body.getLinearVelocity() * (sweep.hit().distance / distance));
  }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::QueryFilter::accepts(const Collider& collider) const {
  if (!((mask >> collider.gameObject().layer()) & 1u)) return false;
  if (collider.isTrigger() && !hitTriggers) return false;
  // Without the check for null, a filter with no body to ignore would reject every collider that
  // has no body.
  if (ignoreBody && collider.attachedRigidbody() == ignoreBody) return false;
  return &collider != ignoreCollider;
}

PhysicsWorld::QueryFilter PhysicsWorld::makeFilter(LayerMask mask, QueryTriggerInteraction triggers) const {
  QueryFilter filter;
  filter.mask = mask;
  // An explicit choice by the caller wins; the world setting counts only for UseGlobal.
  filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
  return filter;
}

// Stands in for an infinite distance, since Bullet needs a finite end point. It takes the farthest
// corner of the box around all broadphase entries, plus 1 m: from the origin, a box reaching (3,
// 0, 4) at its farthest gives 5 + 1 = 6. Inverted bounds have nothing to measure and give 1.
float PhysicsWorld::unlimitedLength(const Vec3& origin) const {
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  if (lo.x() > hi.x()) return 1.0f;
  float farthest = 0;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of `corner` choose low or high for x, y and z, so 0..7 covers all eight
    // corners.
    const Vec3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
    farthest = std::max(farthest, math::Distance(origin, p));
  }
  return farthest + 1.0f;
}

// Colliders that contain the start point are passed over, so a ray from inside one reports what
// lies beyond it. `hit` is written only on success.
bool PhysicsWorld::castRay(const Vec3& from, const Vec3& to, const QueryFilter& filter, RaycastHit& hit) {
  RayHits hits(
      from, to, [&](const Collider& c) { return filter.accepts(c) && !c.containsPoint(from); }, false);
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
  // Written as !(length > 0) so that NaN is rejected as well as zero and negative lengths. The
  // direction is normalized, so its own length never affects the distance.
  if (dir == Vec3(0.0f) || !(length > 0)) return false;
  return castRay(origin, origin + dir * length, makeFilter(mask, triggers), hit);
}

// Uses the same rules as Raycast but collects the hits in a vector, which is empty when the input
// is unusable or nothing is hit.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 LayerMask mask, QueryTriggerInteraction triggers) {
  const Vec3 dir = math::Normalized(direction);
  const float length = std::isinf(maxDistance) ? unlimitedLength(origin) : maxDistance;
  if (dir == Vec3(0.0f) || !(length > 0)) return {};
  const QueryFilter filter = makeFilter(mask, triggers);
  const Vec3 to = origin + dir * length;
  RayHits hits(
      origin, to, [&](const Collider& c) { return filter.accepts(c) && !c.containsPoint(origin); }, true);
  RayTest(impl_->dynamics, ToBt(origin), ToBt(to), hits);
  return hits.hits();
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, LayerMask mask, QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Linecast(start, end, ignored, mask, triggers);
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, LayerMask mask,
                            QueryTriggerInteraction triggers) {
  // Points this close together give no usable direction, so the line counts as free.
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

// Moves the shape in a straight line without turning it. With skipStartOverlaps, colliders already
// touched at `from` are gathered first and left out, as a sphere starting against the floor would
// otherwise hit it at once. `hit` stays unchanged when nothing is found.
bool PhysicsWorld::sweepShape(btConvexShape& shape, const Quat& rotation, const Vec3& from, const Vec3& to,
                              const QueryFilter& filter, bool skipStartOverlaps, RaycastHit& hit) {
  std::vector<Collider*> atStart;
  if (skipStartOverlaps) {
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

// Tests the object where it stands; it need not be added to the world. pushOut is optional and is
// written even when nothing overlaps.
std::vector<Collider*> PhysicsWorld::overlaps(btCollisionObject& object, const QueryFilter& filter, Vec3* pushOut) {
  OverlapCollector collector(object, [&](const Collider& c) { return filter.accepts(c); });
  impl_->dynamics.contactTest(&object, collector);
  if (pushOut) *pushOut = collector.deepestPush();
  return collector.colliders();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
  if (!(radius > 0)) return {};
  btSphereShape sphere(radius);
  // Shape and probe can live on the stack because the test finishes before they go out of scope.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(ToBt(center, math::kIdentity));
  return overlaps(probe, makeFilter(mask, triggers));
}

}  // namespace engine
