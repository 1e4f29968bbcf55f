/*
 * Handles picking an object by tap and moving it between its own place and a target. Update turns
 * a new press into a ray, and select stores the object hit and its position. The two buttons then
 * call MoveObject and ReturnObject, which need that selection, and hasMoved decides which of them
 * may act and which of the two display objects is visible.
 */
#include "game/garage/SwapPosition.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace Ridcore {

void SwapPosition::Start() {
  if (engine::Button* move = moveButton.get()) move->onClick().AddListener(*this, [this] { MoveObject(); });
  if (engine::Button* back = returnButton.get()) back->onClick().AddListener(*this, [this] { ReturnObject(); });
}

void SwapPosition::Update() {
  const engine::Input& input = world().system<engine::Input>();
  // While a finger is down the mouse is not read, so one press cannot select twice.
  if (input.touchCount() > 0) {
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) select(touch.position);
  } else if (input.GetMouseButtonDown(0)) {
    select(input.mousePosition());
  }
}

void SwapPosition::select(engine::Vec2 screen) {
  const engine::Camera* camera = engine::Camera::main(world());
  if (!camera) {
    world().log().warning("SwapPosition: sem câmera principal para o toque.");
    return;
  }
  const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
  engine::RaycastHit hit;
  // A ray that hits nothing keeps the earlier selection and its recorded position.
  if (!engine::Physics(world()).Raycast(ray.origin, ray.direction, hit) || !hit.collider) return;
  engine::GameObject& object = hit.collider->gameObject();
  selectedObject.reset(&object);
  originalPosition = object.transform().position();
  UpdateObjectVisibility();
}

void SwapPosition::UpdateObjectVisibility() {
  engine::GameObject* first = firstObject.get();
  engine::GameObject* second = secondObject.get();
  // Both objects are needed for the swap; with one missing, neither is touched.
  if (!first || !second) return;
  first->SetActive(!hasMoved);
  second->SetActive(hasMoved);
}

void SwapPosition::MoveObject() {
  engine::GameObject* object = selectedObject.get();
  const engine::Transform* target = targetPosition.get();
  // A second press while moved does nothing, until ReturnObject clears the flag.
  if (!object || !target || hasMoved) return;
  object->transform().setPosition(target->position());
  hasMoved = true;
  UpdateObjectVisibility();
}

void SwapPosition::ReturnObject() {
  engine::GameObject* object = selectedObject.get();
  if (!object || !hasMoved) return;
  object->transform().setPosition(originalPosition);
  hasMoved = false;
  UpdateObjectVisibility();
}

}  // namespace Ridcore
