#pragma once
// Images of the on-screen controls, drawn in code: a dark translucent plate
// with a light rim and a white symbol (arrows to lean, a triangle up to
// accelerate, down to brake, a double triangle for the second throttle and
// a rising arc for the wheelie), and the stick as a ring with a knob. Made
// once per World and shared.

#include "engine/input/KeyCode.h"
#include "engine/ui/Sprite.h"

namespace engine {
class FloatingJoystick;
class World;
}  // namespace engine

namespace Ridcore::ControlIcons {

enum class Icon { Plate, Left, Right, Throttle, SecondThrottle, Brake, Wheelie, StickRing, StickKnob };

engine::SpriteRef Of(engine::World& world, Icon icon);

// The symbol of a hold button that mirrors `key`: the key names what the
// button does (arrows lean and brake, up accelerates, W is the second
// throttle, space lifts the front). A plain plate for any other key.
Icon ForKey(engine::KeyCode key);

// Shows the joystick's background as the ring and its handle as the knob.
void DressStick(engine::World& world, engine::FloatingJoystick& stick);

}  // namespace Ridcore::ControlIcons
