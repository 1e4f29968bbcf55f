#pragma once
// Builds an on-screen hold button: a translucent plate showing the symbol of
// what it does (ControlIcons::ForKey of the key it mirrors) that catches
// presses, and a MobileButtonHandler, placed by a corner of its canvas.

#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace Ridcore {

class MobileButtonHandler;

struct HoldButtonLayout {
  engine::Vec2 corner{0, 0};             // anchor and pivot: (0, 0) bottom-left, (1, 0) bottom-right
  engine::Vec2 offset{0, 0};             // anchored position from that corner, canvas units
  engine::Vec2 size{200, 200};
};

MobileButtonHandler& MakeHoldButton(engine::World& world, const char* name, engine::Transform& canvas,
                                    const HoldButtonLayout& layout, int32_t direction, engine::KeyCode key);

}  // namespace Ridcore
