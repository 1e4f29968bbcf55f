#pragma once
// A trigger volume of the on-foot demo that tells the tutorial a hint: the
// first time the player enters it, the tutorial shows `message`; while the
// player is inside, a press of `changeMessageButton` switches it to
// `message2`; when the player leaves, the message hides and the volume goes.
// The button's one-frame press is read in Update (a physics step may run
// zero or several times in a frame, so it would miss or repeat the press).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/TriggerListener.h"

namespace Ridcore {

class ControlsTutorial;

class HintManagement : public engine::Behaviour, public engine::TriggerListener {
 public:
  explicit HintManagement(engine::GameObject& owner) : Behaviour(owner) {}

  std::string message;
  std::string message2;
  std::string changeMessageButton;

  bool used() const { return used_; }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool isPlayer(const engine::Collider& other) const;

  engine::Handle<engine::GameObject> player_;
  engine::Handle<ControlsTutorial> manager_;
  bool used_ = false;
  bool inside_ = false;
};

}  // namespace Ridcore
