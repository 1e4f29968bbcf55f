/*
 * Packs each call into a queued event for one World's Input, in call order. Nothing is validated
 * here: ranges, repeats and touch order are dealt with when Input applies the queue. Only the
 * screen size skips the queue and is written directly.
 */
#include "engine/input/InputDriver.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

// Keeps a reference to the Input system, so the driver is usable only as long as that system
// exists.
InputDriver::InputDriver(World& world) : input_(world.system<Input>()) {}

void InputDriver::keyDown(KeyCode key) { input_.enqueue({Input::EventKind::KeyDown, static_cast<int>(key)}); }
void InputDriver::keyUp(KeyCode key) { input_.enqueue({Input::EventKind::KeyUp, static_cast<int>(key)}); }
void InputDriver::text(std::string utf8) { input_.enqueue({Input::EventKind::Text, 0, {0, 0}, std::move(utf8)}); }
void InputDriver::mouseMoved(Vec2 position) { input_.enqueue({Input::EventKind::MouseMove, 0, position}); }
// A separate kind from mouseMoved because it adds to the delta without touching the stored
// position.
void InputDriver::mouseMovedBy(Vec2 delta) { input_.enqueue({Input::EventKind::MouseMotion, 0, delta}); }
void InputDriver::mouseButtonDown(int button) { input_.enqueue({Input::EventKind::MouseDown, button}); }
void InputDriver::mouseButtonUp(int button) { input_.enqueue({Input::EventKind::MouseUp, button}); }
void InputDriver::scroll(Vec2 delta) { input_.enqueue({Input::EventKind::Scroll, 0, delta}); }
void InputDriver::touchBegan(int fingerId, Vec2 position) { input_.enqueue({Input::EventKind::TouchBegan, fingerId, position}); }
void InputDriver::touchMoved(int fingerId, Vec2 position) { input_.enqueue({Input::EventKind::TouchMoved, fingerId, position}); }
void InputDriver::touchEnded(int fingerId, Vec2 position) { input_.enqueue({Input::EventKind::TouchEnded, fingerId, position}); }
// The position stays at its default, which Input does not read for a cancel.
void InputDriver::touchCanceled(int fingerId) { input_.enqueue({Input::EventKind::TouchCanceled, fingerId}); }
void InputDriver::setScreenSize(int width, int height) { input_.screen().setSize(width, height); }

}  // namespace engine
