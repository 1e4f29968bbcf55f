/*
 * Links a component's shape and material settings to the physics system. Enabling hands the
 * collider to PhysicsWorld together with record_, and nothing here assigns that pointer, so the
 * null tests rely on that system keeping it current. While record_ is set, a changed setting is
 * reported through record_->physics; without it the setters just store the value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider(GameObject& owner) : Behaviour(owner) {}

Collider::~Collider() {
  // Comes first because removal goes through record_. The world may have no PhysicsWorld, hence
  // findSystem with a null test.
  leavePhysics();
  if (auto* physics = world().findSystem<PhysicsWorld>()) physics->forgetCollider(*this);
}

void Collider::OnEnable() { world().system<PhysicsWorld>().addCollider(*this, record_); }

void Collider::OnDisable() { leavePhysics(); }

void Collider::setIsTrigger(bool trigger) { setShapeSetting(isTrigger_, trigger); }

void Collider::setSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
  material_ = std::move(material);
  ownMaterial_ = false;
  if (record_) record_->physics->colliderMaterialChanged(*this);
}

PhysicMaterial& Collider::material() {
  if (!ownMaterial_) {
    PhysicMaterial copy = material_ ? *material_ : PhysicMaterial{"Default"};
    // With no material set, a simulated collider starts from the world's default, and one outside
    // the simulation from a plain "Default" material.
    if (record_ && !material_) copy = record_->physics->settings().defaultMaterial;
    copy.name += " (Instance)";
    material_ = std::make_shared<PhysicMaterial>(std::move(copy));
    ownMaterial_ = true;
    if (record_) record_->physics->colliderMaterialChanged(*this);
  }
  return *material_;
}

Rigidbody* Collider::attachedRigidbody() const { return record_ ? record_->body : nullptr; }

void Collider::leavePhysics() {
  if (record_) record_->physics->removeCollider(*this);
}

void Collider::shapeChanged() {
  if (record_) record_->physics->colliderChanged(*this);
}

Bounds Collider::bounds() const {
  if (!record_ || !record_->shape) return {};
  const ColliderRecord& r = *record_;
  btTransform pose;
  if (r.object) {
    pose = r.object->getWorldTransform();
  } else if (r.body) {
    // A compound child has no collision object of its own, so its pose is composed from the body's
    // transform and the stored child placement.
    const Vec3 center = r.childPosition + r.childRotation * (r.childScale * localCenter());
    pose = bullet::ToBt(r.body->transform().position(), r.body->transform().rotation()) *
           bullet::ToBt(center, r.childRotation);
  } else {
    return {};
  }
  btVector3 lo, hi;
  r.shape->getAabb(pose, lo, hi);
  Bounds b;
  b.center = bullet::FromBt((lo + hi) * 0.5f);
  b.extents = bullet::FromBt((hi - lo) * 0.5f);
  return b;
}

void Collider::shapePose(Vec3& center, Quat& rotation, Vec3& scale) const {
  const Transform& t = transform();
  const Vec3 signedScale = t.lossyScale();
  // The shape gets the absolute scale but the centre keeps the sign: scale -2 with local centre 1
  // gives size factor 2 and offset -2.
  scale = glm::abs(signedScale);
  const Quat objectRotation = t.rotation();
  rotation = keepsUpright() ? math::kIdentity : objectRotation;
  center =
      t.position() + (keepsUpright() ? signedScale * localCenter() : objectRotation * (signedScale * localCenter()));
}

Vec3 Collider::toShapeLocal(const Vec3& worldPoint, Vec3& scale) const {
  Vec3 center;
  Quat rotation;
  shapePose(center, rotation, scale);
  return math::Rotate(math::Inverse(rotation), worldPoint - center);
}

}  // namespace engine
