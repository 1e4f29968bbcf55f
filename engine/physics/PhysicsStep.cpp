// PhysicsWorld: one fixed step, and the hooks it runs inside Bullet's step.
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/QueryCallbacks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

}  // namespace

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
    for (auto& r : bodies_) r->body->setSleepingThresholds(settings_.sleepLinearSpeed, settings_.sleepAngularSpeed);
  }
  btContactSolverInfo& solver = impl.dynamics.getSolverInfo();
  solver.m_numIterations = std::max(settings_.defaultSolverIterations, 1);
  solver.m_restitutionVelocityThreshold = settings_.bounceThreshold;
  impl.allLayersCollide = std::all_of(settings_.layerCollisionMasks.begin(), settings_.layerCollisionMasks.end(),
                                      [](LayerMask mask) { return mask == kAllLayers; });
}

void PhysicsWorld::onFixedStep(float fixedDelta) {
  if (fixedDelta <= 0) return;
  ++steps_;
  applySettings();
  for (size_t i = 0; i < standalone_.size(); ++i) placeStandalone(*standalone_[i], false);
  for (size_t i = 0; i < slots_.size(); ++i) syncBody(slots_[i], fixedDelta);
  stepWheels(fixedDelta);
  for (size_t i = 0; i < joints_.size(); ++i) joints_[i].component->preStep(fixedDelta);
  applyForces();
  impl_->stepDelta = fixedDelta;
  impl_->dynamics.stepSimulation(fixedDelta, 0, fixedDelta);
  for (auto& [record, velocity] : impl_->sweptBodies) record->body->setLinearVelocity(ToBt(velocity));
  impl_->sweptBodies.clear();
  writeBack();
  for (size_t i = 0; i < joints_.size(); ++i) joints_[i].component->postStep();
  impl_->contacts.dispatch(impl_->dispatcher, settings_.contactOffset, slots_, steps_);
}

void PhysicsWorld::syncBody(BodySlot& s, float dt) {
  // The record is read only when something asks for it: a switch or
  // teleport pending, a kinematic body, a write to the transform.
  if (s.attention && s.record->kinematicDirty) {
    s.record->kinematicDirty = false;
    switchKinematic(*s.record);
  }
  const Transform& bodyTransform = *s.transform;
  // Nothing in the body's chain written since the last sync or write-back:
  // its pose and scale are the ones the simulation has.
  const bool bodyChanged = !bodyUnchanged(s, *s.record);

  // Colliders moved or rescaled within the body, or mass settings changed.
  // A collider's placement in the body depends on the transforms between
  // the two and on the body's scale; only when one of them was written are
  // the placements compared.
  if (bodyChanged || !s.collidersOnBody) {
    BodyRecord& r = *s.record;
    bool check = bodyChanged && bodyTransform.lossyScale() != r.syncedScale;
    for (size_t i = 0; i < r.colliders.size() && !check && !r.collidersOnBody; ++i) {
      const Collider& c = *r.colliders[i];
      check = !c.physicsRecord()->watch.unchanged(c.transform(), &bodyTransform);
    }
    if (check) {
      bool shapes = false;
      bool moved = false;
      for (Collider* c : r.colliders) {
        ColliderRecord& cr = *c->physicsRecord();
        const LocalPose pose = PoseInBody(c->transform(), bodyTransform);
        if (glm::abs(pose.scale) != cr.shapeScale) {
          shapes = true;
        } else if (pose.position != cr.childPosition || pose.rotation != cr.childRotation ||
                   pose.scale != cr.childScale) {
          moved = true;
        } else {
          cr.watch.remember(c->transform(), &bodyTransform);
        }
      }
      if (shapes || moved) rebuildBody(r, shapes);
      r.syncedScale = bodyTransform.lossyScale();
    }
  }

  btRigidBody& body = *s.body;
  if (body.isKinematicObject()) {
    // Swept there during the step; Bullet derives the velocity.
    const BodyRecord& r = *s.record;
    const Vec3 position = bodyTransform.position();
    const Quat rotation = bodyTransform.rotation();
    Vec3 comPosition;
    Quat comRotation;
    ComPose(r, position, rotation, comPosition, comRotation);
    body.setWorldTransform(ToBt(comPosition, comRotation));
    if (r.teleportKinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
    s.syncedPosition = position;
    s.syncedRotation = rotation;
  } else {
    if (bodyChanged) {
      const Vec3 position = bodyTransform.position();
      const Quat rotation = bodyTransform.rotation();
      if (position != s.syncedPosition || rotation != s.syncedRotation) {
        Vec3 comPosition;
        Quat comRotation;
        ComPose(*s.record, position, rotation, comPosition, comRotation);
        body.setCenterOfMassTransform(ToBt(comPosition, comRotation));
        body.activate(true);
        dynamics().updateSingleAabb(&body);
        s.syncedPosition = position;
        s.syncedRotation = rotation;
      }
    }
    const RigidbodyConstraints constraints = s.constraints;
    if (constraints != s.appliedConstraints) {
      const auto freeAxis = [&](RigidbodyConstraints flag) { return HasAny(constraints, flag) ? 0.0f : 1.0f; };
      body.setLinearFactor(btVector3(freeAxis(RigidbodyConstraints::FreezePositionX),
                                     freeAxis(RigidbodyConstraints::FreezePositionY),
                                     freeAxis(RigidbodyConstraints::FreezePositionZ)));
      body.setAngularFactor(btVector3(freeAxis(RigidbodyConstraints::FreezeRotationX),
                                      freeAxis(RigidbodyConstraints::FreezeRotationY),
                                      freeAxis(RigidbodyConstraints::FreezeRotationZ)));
      s.appliedConstraints = constraints;
    }
    // A sleeping body has no velocity to keep on its free axes or to slow.
    // Free axes and no drag keep it as it is.
    if (body.isActive()) {
      const bool free = constraints == RigidbodyConstraints::None;
      if (!free || s.drag != 0) {
        const float linearKeep = 1.0f / (1.0f + s.drag * dt);
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor() * linearKeep);
      }
      if (!free || s.angularDrag != 0) {
        const float angularKeep = 1.0f / (1.0f + s.angularDrag * dt);
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor() * angularKeep);
      }
    }
  }
  if (bodyChanged) rememberBody(s, *s.record);
  if (s.attention) {
    s.record->teleportKinematic = false;
    s.attention = false;
  }
  s.stepStartVelocity = FromBt(body.getLinearVelocity());
}

void PhysicsWorld::stepWheels(float dt) {
  if (wheels_.empty()) return;
  std::unordered_map<const Rigidbody*, int> grounded;
  for (auto& entry : wheels_) {
    WheelCollider& wheel = *entry.component;
    if (wheel.probe(*this) && wheel.attachedRigidbody()) ++grounded[wheel.attachedRigidbody()];
  }
  for (auto& entry : wheels_) {
    WheelCollider& wheel = *entry.component;
    const auto it = grounded.find(wheel.attachedRigidbody());
    wheel.applyForces(dt, it == grounded.end() ? 1 : it->second);
  }
}

void PhysicsWorld::applyForces() {
  for (BodyRecord* record : forced_) {
    BodyRecord& r = *record;
    btRigidBody& body = *r.body;
    const bool any =
        r.force != Vec3(0.0f) || r.torque != Vec3(0.0f) || r.impulse != Vec3(0.0f) || r.angularImpulse != Vec3(0.0f);
    if (any && !body.isKinematicObject()) {
      body.activate(true);
      body.applyCentralImpulse(ToBt(r.impulse));
      body.applyTorqueImpulse(ToBt(r.angularImpulse));
      body.applyCentralForce(ToBt(r.force));
      body.applyTorque(ToBt(r.torque));
    }
    r.force = r.torque = r.impulse = r.angularImpulse = Vec3(0.0f);
    r.hasForces = false;
  }
  forced_.clear();
}

void PhysicsWorld::writeBack() {
  auto& moving = impl_->moving;
  moving.clear();
  bool nested = false;
  for (BodySlot& s : slots_) {
    if (s.body->isKinematicObject() || !s.body->isActive()) continue;
    nested = nested || s.nested;
    moving.emplace_back(0, &s);
  }
  // Parents first, so that children land on their own simulated poses.
  if (nested) {
    for (auto& [depth, s] : moving) depth = s->nested ? Depth(*s->transform) : 0;
    std::stable_sort(moving.begin(), moving.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  for (auto& [depth, s] : moving) {
    const btTransform& pose = s->body->getWorldTransform();
    Vec3 position;
    Quat rotation;
    if (s->plainFrame) {
      // The object's frame is the centre-of-mass frame.
      rotation = math::Normalize(FromBt(pose.getRotation()));
      position = FromBt(pose.getOrigin());
    } else {
      ObjectPose(*s->record, FromBt(pose.getOrigin()), FromBt(pose.getRotation()), position, rotation);
    }
    Transform& t = *s->transform;
    t.SetPositionAndRotation(position, rotation);
    s->syncedPosition = t.position();
    s->syncedRotation = t.rotation();
    // The simulation's own write is no change for the next sync.
    rememberBody(*s, *s->record);
  }
}

void PhysicsWorld::clampSpin() {
  for (const BodySlot& s : slots_) {
    if (!std::isfinite(s.maxAngularVelocity)) continue;
    btRigidBody& body = *s.body;
    if (!body.isActive() || body.isKinematicObject()) continue;  // not integrated this step
    const float limit = s.maxAngularVelocity;
    const btVector3 spin = body.getAngularVelocity();
    const float speed = spin.length();
    if (speed > limit) body.setAngularVelocity(spin * (limit / speed));
  }
}

namespace {

// The sweep of one fast body: what it can hit, decided from the broadphase
// before any narrowphase runs. Never its own colliders, bodies jointed to it,
// triggers, or bodies it does not move fast relative to this step.
class FastBodySweep : public SweepHit {
 public:
  FastBodySweep(const BodyRecord& self, const Vec3& from, const Vec3& motion, float dt, float threshold,
                ColliderPredicate accept)
      : SweepHit(from, from + motion, std::move(accept)),
        self_(self),
        velocity_(self.body->getLinearVelocity()),
        dt_(dt),
        threshold2_(threshold * threshold) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!SweepHit::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const CollisionOwner* owner = OwnerOf(object);
    if (owner->trigger) return false;
    if (owner->body == self_.component) return false;
    const auto& jointed = self_.jointed;
    if (std::find(jointed.begin(), jointed.end(), object) != jointed.end()) return false;
    btVector3 other(0, 0, 0);
    if (const btRigidBody* body = btRigidBody::upcast(object)) {
      other = body->getLinearVelocity();
    } else if (owner->body && owner->body->physicsRecord()) {
      other = owner->body->physicsRecord()->body->getLinearVelocity();  // a trigger or part moving with a body
    }
    return ((velocity_ - other) * dt_).length2() > threshold2_;
  }

 private:
  const BodyRecord& self_;
  btVector3 velocity_;
  float dt_;
  float threshold2_;
};

}  // namespace

void PhysicsWorld::sweepFastBodies() {
  // Bullet sweeps only convex bodies; ours may be compounds, so this does
  // the same for all: a body that would move further than its threshold
  // this step sweeps a sphere along the way and stops where it first hits.
  const float dt = impl_->stepDelta;
  for (const BodySlot& s : slots_) {
    if (s.sweepThreshold <= 0) continue;  // discrete detection (or no colliders)
    BodyRecord& r = *s.record;
    Rigidbody* rb = r.component;
    btRigidBody& body = *r.body;
    if (rb->collisionDetectionMode() == CollisionDetectionMode::Discrete || body.isKinematicObject() ||
        !body.isActive()) {
      continue;
    }
    const float threshold = r.sweepThreshold;
    const Vec3 from = FromBt(body.getWorldTransform().getOrigin());
    const Vec3 motion = FromBt(body.getLinearVelocity()) * dt;
    const float distance = math::Magnitude(motion);
    if (distance <= threshold) continue;
    const int layer = rb->gameObject().layer();
    FastBodySweep sweep(r, from, motion, dt, threshold, [&](const Collider& c) {
      return !c.isTrigger() && LayersCollide(settings_, layer, c.gameObject().layer());
    });
    btSphereShape sphere(r.sweepRadius);
    impl_->dynamics.convexSweepTest(&sphere, ToBt(from, math::kIdentity), ToBt(from + motion, math::kIdentity), sweep);
    if (!sweep.found()) continue;
    impl_->sweptBodies.emplace_back(&r, FromBt(body.getLinearVelocity()));
    body.setLinearVelocity(body.getLinearVelocity() * (sweep.hit().distance / distance));
  }
}

}  // namespace engine
