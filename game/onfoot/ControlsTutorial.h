#pragma once
// The on-foot demo's text tutorial: a centred message that fades in while
// shown and out while hidden (0.5 alpha per second), a commands panel shown
// while "Submit" is held, a "Switch" button that swaps the scenes with build
// index 0 and 1, and a hidden mark on the character's head that appears
// after seven "Fly" presses in one flight. Hints (HintManagement) set its
// message. It belongs in the on-foot demo scene only.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

namespace Ridcore {

class ControlsTutorial : public engine::Behaviour {
 public:
  explicit ControlsTutorial(engine::GameObject& owner) : Behaviour(owner) {}

  // Bone path of the hidden mark under the object tagged "Player".
  static constexpr const char* kMarkPath = "skeleton/Hips/Spine/Spine1/Spine2/Neck/Head/Head_end/mark";
  static constexpr int kMarkPresses = 7;

  engine::Handle<engine::GameObject> commands;
  int w = 550;
  int h = 100;

  void SetShowMsg(bool show) { showMsg_ = show; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const std::string& message() const { return message_; }
  bool showMsg() const { return showMsg_; }
  float textAlpha() const { return textColor_.w; }
  int pressCount() const { return pressCount_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnGUI() override;

 private:
  void EEgg();

  std::string message_;
  bool showMsg_ = false;
  engine::Rect textArea_;
  engine::GuiStyle style_;
  engine::Vec4 textColor_{1, 1, 1, 0};
  int pressCount_ = 0;
};

}  // namespace Ridcore
