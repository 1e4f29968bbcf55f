/*
 * Holds a bike's bodies and scripts under one reason and releases the same set later. held_ lists
 * the bodies taken by park, so restore does not depend on what the bike's hierarchy looks like by
 * then. place is independent of parking and only moves the bike.
 */
#include "game/onfoot/ParkedBike.h"

#include "engine/net/NetworkTransform.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/HoldStill.h"
#include "game/moto/MotoRagdoll.h"
#include "game/onfoot/ScriptHold.h"

namespace Ridcore {

void ParkedBike::park(engine::GameObject& bike) {
  if (bike_.get() == &bike) return;
  // Only one bike is tracked, so a different one is let go before its handles are overwritten.
  restore();
  bike_.reset(&bike);
  std::vector<engine::Rigidbody*> bodies;
  if (bodies_ == Bodies::kWithChildren) {
    bodies = bike.GetComponentsInChildren<engine::Rigidbody>();
  } else if (auto* body = bike.GetComponent<engine::Rigidbody>()) {
    bodies.push_back(body);
  }
  for (engine::Rigidbody* body : bodies) {
    HoldStill::hold(*body, reason_);
    held_.emplace_back(body);
  }
  ScriptHold::hold(bike, reason_);
  forgetMotion(bike);
}

void ParkedBike::restore() {
  engine::GameObject* bike = bike_.get();
  bike_.reset(nullptr);
  std::vector<engine::Handle<engine::Rigidbody>> held = std::move(held_);
  held_.clear();
  // The records are cleared before this test, so a destroyed bike leaves nothing behind for the
  // next park.
  if (!bike) return;
  ScriptHold::release(*bike, reason_);
  for (const engine::Handle<engine::Rigidbody>& entry : held) {
    if (engine::Rigidbody* body = entry.get()) HoldStill::release(*body, reason_);
  }
  forgetMotion(*bike);
}

void ParkedBike::place(engine::GameObject& bike, const engine::Vec3& position, const engine::Quat& rotation) {
  namespace math = engine::math;
  engine::Transform& root = bike.transform();
  // The wheels are bodies of their own: each keeps its pose on the bike.
  struct Part {
    engine::Rigidbody* body;
    engine::Vec3 localPosition;
    engine::Quat localRotation;
  };
  std::vector<Part> parts;
  const engine::Quat toLocal = math::Inverse(root.rotation());
  for (engine::Rigidbody* body : bike.GetComponentsInChildren<engine::Rigidbody>(true)) {
    // Poses relative to the root must be taken before the root moves; afterwards they would
    // describe the old place.
    parts.push_back({body, root.InverseTransformPoint(body->position()), toLocal * body->rotation()});
  }
  if (auto* sync = bike.GetComponent<engine::NetworkTransform>()) {
    sync->Teleport(position, rotation);
  } else {
    root.SetPositionAndRotation(position, rotation);
  }
  for (const Part& part : parts) {
    // With a yaw of 90 degrees, a wheel at local (0, 0, 1) lands at position + (1, 0, 0).
    part.body->setPosition(position + math::Rotate(rotation, part.localPosition));
    part.body->setRotation(rotation * part.localRotation);
    // Kinematic bodies are not driven by velocity, so only the others are stopped.
    if (!part.body->isKinematic()) {
      part.body->setVelocity({0, 0, 0});
      part.body->setAngularVelocity({0, 0, 0});
    }
  }
  forgetMotion(bike);
}

void ParkedBike::forgetMotion(engine::GameObject& bike) {
  if (auto* crash = bike.GetComponent<MotoRagdoll>()) crash->ForgetMotion();
}

}  // namespace Ridcore
