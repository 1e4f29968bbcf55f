/*
 * Lets touch and key share one output: a press sets stop, which keeps Update from overwriting
 * buttonPressed with the key state until OnPointerUp clears it.
 */
#include "game/moto/MobileButtonHandler.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Ridcore {

void MobileButtonHandler::Update() {
  if (stop) return;
  buttonPressed = world().system<engine::Input>().GetKey(buttonPress) ? direction : 0;
}

void MobileButtonHandler::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  stop = true;
  buttonPressed = direction;
}

void MobileButtonHandler::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  buttonPressed = 0;
  stop = false;
}

}  // namespace Ridcore
