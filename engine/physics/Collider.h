#pragma once
// Base of the collision shapes. A non-trigger collider on an object with a
// rigid body, or below one in the hierarchy (the nearest body wins), is part
// of that body's compound shape. A collider without a body is static: it
// does not move by itself, and follows its transform when code moves it.
// Triggers report overlaps (see TriggerListener) and push nothing; a trigger
// under a body moves with it. A collider's layer is its object's layer.
//
// A collider is simulated while it is enabled and its object is active.
// Re-parenting a collider into or out of a body's hierarchy takes effect the
// next time the collider or the body is enabled.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

struct ColliderRecord;
class Rigidbody;

class Collider : public Behaviour {
 public:
  explicit Collider(GameObject& owner);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);

  // The material shared with other colliders; null means the world's default.
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
  void setSharedMaterial(std::shared_ptr<PhysicMaterial> material);
  // This collider's own material: the first call copies the shared (or
  // default) material into an instance that only this collider uses.
  PhysicMaterial& material();

  // The body this collider belongs to, or null (static or not simulated).
  Rigidbody* attachedRigidbody() const;
  // World-space bounds; empty while the collider is not simulated.
  Bounds bounds() const;

  // The physics system's record of this collider while it is simulated, else null.
  ColliderRecord* physicsRecord() const { return record_; }

  // ---- Shape description (for the physics system) ----
  // The shape at this absolute world scale; null when there is none yet.
  virtual std::unique_ptr<btCollisionShape> createShape(const Vec3& scale) const = 0;
  // The shape's centre in the object's local space.
  virtual Vec3 localCenter() const { return {0, 0, 0}; }
  // Whether the shape encloses a world point (queries skip such colliders).
  virtual bool containsPoint(const Vec3& /*worldPoint*/) const { return false; }
  // Whether the shape can be part of a body (false: always standalone).
  virtual bool canJoinBody() const { return true; }
  // Whether the shape keeps world axes whatever the object's rotation.
  virtual bool keepsUpright() const { return false; }
  // Whether the collider counts as a body in trigger pairs.
  virtual bool actsAsBody() const { return false; }
  // World placement of the shape: its centre, rotation and absolute scale.
  void shapePose(Vec3& center, Quat& rotation, Vec3& scale) const;
  // The material in use: this collider's, else the world's default.
  const PhysicMaterial& materialInUse(const PhysicMaterial& worldDefault) const {
    return material_ ? *material_ : worldDefault;
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this after changing a setting of their shape.
  void shapeChanged();
  // Sets a shape setting, rebuilding the shape when it changes.
  template <class T>
  void setShapeSetting(T& setting, const T& value) {
    if (setting == value) return;
    setting = value;
    shapeChanged();
  }
  // Leaves the simulation now (for subclasses whose shape data dies first).
  void leavePhysics();

  // A world point in the shape's unscaled, centred local frame.
  Vec3 toShapeLocal(const Vec3& worldPoint, Vec3& scale) const;

 private:
  bool isTrigger_ = false;
  std::shared_ptr<PhysicMaterial> material_;
  bool ownMaterial_ = false;

  ColliderRecord* record_ = nullptr;  // owned by the physics system
};

}  // namespace engine
