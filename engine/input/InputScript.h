#pragma once
// A scripted input sequence for tests: actions keyed by frame number,
// played into a World through an InputDriver while stepping it.
//
//   InputScript script;
//   script.hold(0, 10, KeyCode::RightArrow).drag(2, 5, 0, {10, 10}, {60, 10});
//   script.play(world, 12, 1.0 / 60);

#include <functional>
#include <map>
#include <vector>

#include "engine/input/InputDriver.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

class World;

class InputScript {
 public:
  using Action = std::function<void(InputDriver&)>;

  // Runs `action` just before frame `frame` (0 = the first frame played).
  InputScript& at(int frame, Action action);

  InputScript& keyDown(int frame, KeyCode key);
  InputScript& keyUp(int frame, KeyCode key);
  // Down before frame `from`, up before frame `to`.
  InputScript& hold(int from, int to, KeyCode key);

  InputScript& touchBegan(int frame, int fingerId, Vec2 position);
  InputScript& touchMoved(int frame, int fingerId, Vec2 position);
  InputScript& touchEnded(int frame, int fingerId, Vec2 position);
  // Down at `from` in frame `frame`, then one move per frame reaching `to`
  // after `frames` frames (the finger stays down).
  InputScript& drag(int frame, int frames, int fingerId, Vec2 from, Vec2 to);

  // Number of frames up to and including the last one with an action.
  int length() const;

  // Steps `world` `frames` times by `dt`; `afterFrame(i)` runs after frame i.
  void play(World& world, int frames, double dt, const std::function<void(int)>& afterFrame = {}) const;

 private:
  std::map<int, std::vector<Action>> actions_;
};

}  // namespace engine
