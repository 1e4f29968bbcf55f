/*
 * Drives a tutorial's message from trigger events and a button. Start finds the player and the
 * tutorial by tag, isPlayer filters both trigger callbacks, and inside_ lets Update react only
 * between entry and exit.
 */
#include "game/onfoot/HintManagement.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/onfoot/ControlsTutorial.h"
#include "game/onfoot/VirtualInput.h"

namespace Ridcore {

void HintManagement::Start() {
  player_.reset(world().FindWithTag("Player"));
  if (engine::GameObject* controller = world().FindWithTag("GameController")) {
    manager_.reset(controller->GetComponent<ControlsTutorial>());
  }
}

bool HintManagement::isPlayer(const engine::Collider& other) const {
  // Compares object identity, and an unfound player matches nothing.
  return player_ && &other.gameObject() == player_.get();
}

void HintManagement::OnTriggerEnter(engine::Collider& other) {
  if (!isPlayer(other)) return;
  inside_ = true;
  // inside_ is set before this return, so a repeated entry still enables the button without
  // showing the first message again.
  if (used_) return;
  used_ = true;
  if (auto* tutorial = manager_.get()) {
    tutorial->SetMessage(message);
    tutorial->SetShowMsg(true);
  }
}

void HintManagement::Update() {
  // An empty message2 means the hint has no second text.
  if (!inside_ || message2.empty()) return;
  if (!VirtualInput::GetButtonDown(world(), changeMessageButton)) return;
  if (auto* tutorial = manager_.get()) tutorial->SetMessage(message2);
}

void HintManagement::OnTriggerExit(engine::Collider& other) {
  if (!isPlayer(other)) return;
  inside_ = false;
  if (auto* tutorial = manager_.get()) tutorial->SetShowMsg(false);
  world().Destroy(gameObject());
}

}  // namespace Ridcore
