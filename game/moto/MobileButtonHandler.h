#pragma once
// An on-screen hold button: while a finger holds it, `buttonPressed` reads
// `direction`; otherwise it mirrors the key `buttonPress` (direction while
// the key is held, else 0). A touch overrides the key until the finger lifts.
// The object needs a raycast-target graphic to receive presses.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventHandlers.h"

namespace Ridcore {

class MobileButtonHandler : public engine::Behaviour,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
 public:
  explicit MobileButtonHandler(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // `direction` while the button (or its key) is held, else 0.
  int32_t buttonPressed = 0;
  // The number this button contributes (the throttle button uses 1).
  int32_t direction = 0;
  // Keyboard key that acts as the button while it is not touched (None: no key).
  engine::KeyCode buttonPress = engine::KeyCode::None;
  // The button is currently touched.
  bool stop = false;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Update() override;
};

}  // namespace Ridcore
