#pragma once
// Holds a body still (kinematic) while any reason holds it.
//
// Several features stop the player's bike: parking when the rider gets off,
// a scene's lock while some panel is up, the photo drone, the fuel stop with
// an empty tank, the workshop booth. Each
// names its reason; the body stays kinematic until the last reason lets go,
// so releasing one never frees a bike another still holds. The body's own
// kinematic state before the first hold is remembered and given back after
// the last release (a body that was kinematic already stays kinematic).
//
//   HoldStill::hold(body, HoldStill::kParking);
//   ...
//   HoldStill::release(body, HoldStill::kParking);
//
// The record lives on the body's object as a component, so it dies with it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

namespace Ridcore {

class HoldStill : public engine::Component {
 public:
  static constexpr std::string_view kParking = "parking";
  static constexpr std::string_view kLock = "lock";
  static constexpr std::string_view kDrone = "drone";
  static constexpr std::string_view kFuel = "fuel";
  static constexpr std::string_view kWorkshop = "workshop";
  // A bike's suspension parts and the wheels on them, while its frame is
  // held (or on a copy, posed rather than simulated).
  static constexpr std::string_view kFrame = "frame";

  explicit HoldStill(engine::GameObject& owner) : Component(owner) {}

  // Adds `reason` (idempotent). The first reason makes the body kinematic
  // and stops it.
  static void hold(engine::Rigidbody& body, std::string_view reason);
  // Removes `reason` (no-op when absent). After the last one the body gets
  // its prior kinematic state back.
  static void release(engine::Rigidbody& body, std::string_view reason);
  // Whether `reason` holds the body; with an empty reason, whether any does.
  static bool isHeld(const engine::Rigidbody& body, std::string_view reason = {});

  const std::vector<std::string>& reasons() const { return reasons_; }

 private:
  std::vector<std::string> reasons_;
  bool priorKinematic_ = false;
};

}  // namespace Ridcore
