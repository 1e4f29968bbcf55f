#pragma once
// An on-screen press/release button entered in VirtualInput under its input
// name. Its image takes pressColor while held. Its own frame update makes the
// one-frame edges: pressedDown is set in the first update that sees the
// press and cleared in the next, pressedUp likewise after the release, so
// every other reader sees each edge in exactly one frame. A press and release
// between two of its updates makes no edge at all.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Image;
}

namespace Ridcore {

class VirtualButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  explicit VirtualButton(engine::GameObject& owner) : Behaviour(owner) {}

  std::string inputName;
  engine::Vec4 pressColor{1, 1, 1, 1};

  bool Get() const { return pressed_; }
  bool GetRaw() const { return pressed_; }
  bool GetDown() const { return pressedDown_; }
  bool GetUp() const { return pressedUp_; }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Handle<engine::Image> button_;
  engine::Vec4 releaseColor_{1, 1, 1, 1};
  bool pressed_ = false;
  bool pressedDown_ = false;
  bool pressedUp_ = false;
  int frames_ = 0;
};

}  // namespace Ridcore
