#pragma once
// Lets the player tap an object in the world, move it to a target point and
// return it, swapping which of two objects is shown. In the frame the
// primary pointer (the first touch, or the left mouse button) goes down, a
// ray from the main camera through it selects the collider's object it hits
// and records that object's position. Without a main camera the tap selects
// nothing (warned about).

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"

namespace Ridcore {

class SwapPosition : public engine::Behaviour {
 public:
  explicit SwapPosition(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<engine::Button> moveButton;    // optional
  engine::Handle<engine::Button> returnButton;  // optional
  engine::Handle<engine::Transform> targetPosition;
  engine::Handle<engine::GameObject> firstObject;   // shown while not moved
  engine::Handle<engine::GameObject> secondObject;  // shown while moved

  // ---- Runtime ----
  engine::Handle<engine::GameObject> selectedObject;
  engine::Vec3 originalPosition{0, 0, 0};
  bool hasMoved = false;

  void MoveObject();
  void ReturnObject();
  void UpdateObjectVisibility();

 protected:
  void Start() override;
  void Update() override;

 private:
  void select(engine::Vec2 screen);
};

}  // namespace Ridcore
