/*
 * Ties a collider's lifetime and settings to the physics world: enabling registers it, disabling
 * or destroying removes it, and shape changes are passed on only while it is registered. The pose
 * helpers give subclasses one placement for their point tests.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider(GameObject& owner) : Behaviour(owner) {}

Collider::~Collider() {
  leavePhysics();
  if (auto* physics = world().findSystem<PhysicsWorld>()) physics->forgetCollider(*this);
}

void Collider::OnEnable() { world().system<PhysicsWorld>().addCollider(*this); }

void Collider::OnDisable() { leavePhysics(); }

void Collider::setIsTrigger(bool trigger) { setShapeSetting(isTrigger_, trigger); }

void Collider::setSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
  material_ = std::move(material);
  ownMaterial_ = false;
}

// Assigning a shared material clears the ownership flag, so the next call here makes a fresh copy.
// A shared "Ice" becomes "Ice (Instance)".
PhysicMaterial& Collider::material() {
  if (!ownMaterial_) {
    PhysicMaterial copy = material_ ? *material_ : PhysicMaterial{"Default"};
    if (physics_ && !material_) copy = physics_->settings().defaultMaterial;
    copy.name += " (Instance)";
    material_ = std::make_shared<PhysicMaterial>(std::move(copy));
    ownMaterial_ = true;
  }
  return *material_;
}

void Collider::leavePhysics() {
  if (physics_) physics_->removeCollider(*this);
}

void Collider::shapeChanged() {
  if (physics_) physics_->colliderChanged(*this);
}

Bounds Collider::bounds() const {
  if (!physics_ || !shape_) return {};
  btTransform pose;
  if (object_) {
    pose = object_->getWorldTransform();
  } else if (body_) {
    // A collider inside a body has no collision object, so its pose is composed from the body's
    // transform and the placement last built into it.
    const Vec3 center = childPosition_ + childRotation_ * (childScale_ * localCenter());
    pose = bullet::ToBt(body_->transform().position(), body_->transform().rotation()) *
           bullet::ToBt(center, childRotation_);
  } else {
    return {};
  }
  btVector3 lo, hi;
  shape_->getAabb(pose, lo, hi);
  Bounds b;
  b.center = bullet::FromBt((lo + hi) * 0.5f);
  b.extents = bullet::FromBt((hi - lo) * 0.5f);
  return b;
}

void Collider::shapePose(Vec3& center, Quat& rotation, Vec3& scale) const {
  const Transform& t = transform();
  const Vec3 signedScale = t.lossyScale();
  scale = glm::abs(signedScale);
  const Quat objectRotation = t.rotation();
  rotation = keepsUpright() ? math::kIdentity : objectRotation;
  // The centre uses the signed scale while the size uses the absolute one: at scale -2 a local
  // centre of 1 lands at -2. Upright shapes leave the offset unrotated too.
  center =
      t.position() + (keepsUpright() ? signedScale * localCenter() : objectRotation * (signedScale * localCenter()));
}

Vec3 Collider::toShapeLocal(const Vec3& worldPoint, Vec3& scale) const {
  Vec3 center;
  Quat rotation;
  shapePose(center, rotation, scale);
  // Only translation and rotation are undone; callers apply the returned scale to their
  // dimensions.
  return math::Rotate(math::Inverse(rotation), worldPoint - center);
}

}  // namespace engine
