#pragma once
// Delivers window input to a World's input module through its InputDriver:
// mouse buttons and movement (relative while the cursor is locked), wheel,
// touches, keys and text. SDL's 64-bit finger ids become small finger ids,
// the lowest free one while a finger is down, as touch screens number them;
// an id is free once its last finger is up and the input module has stopped
// listing it (an ended touch stays listed for a frame).

#include <cstdint>
#include <vector>

#include "engine/input/InputDriver.h"
#include "engine/window/InputEvent.h"

namespace engine {

class Input;
class World;

class InputBridge {
 public:
  explicit InputBridge(World& world);

  void deliver(const InputEvent& event);
  // After each World step: fingers lifted before it may hand their ids on
  // once the input module no longer lists them.
  void endFrame() { liftedSinceStep_.clear(); }
  void setScreenSize(int width, int height) { driver_.setScreenSize(width, height); }
  // The finger id given to a platform finger (-1 when it is not down).
  int fingerIdOf(int64_t platformFinger) const;

 private:
  int acquireFinger(int64_t platformFinger);
  void releaseFinger(int64_t platformFinger);
  bool idBusy(int id) const;

  Input& input_;
  InputDriver driver_;
  std::vector<int64_t> fingers_;  // platform finger held by each finger id
  std::vector<bool> fingerDown_;
  std::vector<int> liftedSinceStep_;
};

}  // namespace engine
