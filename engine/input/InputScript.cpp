/*
 * Stores input calls as closures grouped by frame number and replays them against a World. The
 * builder methods all end in at and return the script for chaining.
 */
#include "engine/input/InputScript.h"

#include "engine/core/World.h"

namespace engine {

InputScript& InputScript::at(int frame, Action action) {
  actions_[frame].push_back(std::move(action));
  return *this;
}

InputScript& InputScript::keyDown(int frame, KeyCode key) {
  return at(frame, [key](InputDriver& d) { d.keyDown(key); });
}
InputScript& InputScript::keyUp(int frame, KeyCode key) {
  return at(frame, [key](InputDriver& d) { d.keyUp(key); });
}
InputScript& InputScript::hold(int from, int to, KeyCode key) { return keyDown(from, key).keyUp(to, key); }

InputScript& InputScript::touchBegan(int frame, int fingerId, Vec2 position) {
  return at(frame, [=](InputDriver& d) { d.touchBegan(fingerId, position); });
}
InputScript& InputScript::touchMoved(int frame, int fingerId, Vec2 position) {
  return at(frame, [=](InputDriver& d) { d.touchMoved(fingerId, position); });
}
InputScript& InputScript::touchEnded(int frame, int fingerId, Vec2 position) {
  return at(frame, [=](InputDriver& d) { d.touchEnded(fingerId, position); });
}

InputScript& InputScript::drag(int frame, int frames, int fingerId, Vec2 from, Vec2 to) {
  touchBegan(frame, fingerId, from);
  const int steps = frames < 1 ? 1 : frames;
  for (int i = 1; i <= steps; ++i) {
    // Drag(2, 5, 0, {10, 10}, {60, 10}) moves x to 20 in frame 3 and reaches 60 in frame 7.
    touchMoved(frame + i, fingerId, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
  }
  return *this;
}

// The map is sorted, so its last key is the highest frame: a last action at 10 gives 11.
int InputScript::length() const { return actions_.empty() ? 0 : actions_.rbegin()->first + 1; }

void InputScript::play(World& world, int frames, double dt, const std::function<void(int)>& afterFrame) const {
  InputDriver driver(world);
  for (int i = 0; i < frames; ++i) {
    if (auto it = actions_.find(i); it != actions_.end()) {
      // Actions must be queued before the step, whose frame start applies them. Those keyed at
      // `frames` or later do not run.
      for (const Action& action : it->second) action(driver);
    }
    world.step(dt);
    if (afterFrame) afterFrame(i);
  }
}

}  // namespace engine
