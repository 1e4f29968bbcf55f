/*
 * Fades and draws a message while polling a few virtual buttons. Other code sets the text and the
 * show flag; OnGUI moves the alpha kept in textColor_ and draws with a copy of the base style.
 * Update handles the panel, the scene swap and the press count behind the hidden mark.
 */
#include "game/onfoot/ControlsTutorial.h"

#include "engine/core/World.h"
#include "engine/ui/Gui.h"
#include "game/onfoot/BasicBehaviourMobile.h"
#include "game/onfoot/VirtualInput.h"

namespace Ridcore {

void ControlsTutorial::Awake() {
  style_.fontSize = 36;
  style_.alignment = engine::TextAnchor::MiddleCenter;
  style_.wordWrap = true;
  textColor_ = {1, 1, 1, 0};
  const int screenWidth = world().system<engine::Gui>().screenWidth();
  textArea_ = engine::Rect{static_cast<float>((screenWidth - w) / 2), 0, static_cast<float>(w), static_cast<float>(h)};
  world().time().setTargetFrameRate(60);
}

void ControlsTutorial::Update() {
  if (auto* panel = commands.get()) panel->SetActive(VirtualInput::GetButton(world(), "Submit"));
  EEgg();
  if (VirtualInput::GetButtonDown(world(), "Switch")) {
    const engine::Scene* active = world().scenes().activeScene();
    // Scene 0 leads to 1; another scene, or no active one, leads to 0.
    world().scenes().LoadScene(active && active->buildIndex() == 0 ? 1 : 0);
  }
}

void ControlsTutorial::EEgg() {
  if (!VirtualInput::GetButtonDown(world(), "Fly")) return;
  engine::GameObject* player = world().FindWithTag("Player");
  if (!player) return;
  auto* manager = player->GetComponent<BasicBehaviourMobile>();
  if (!manager) return;
  // A press on the ground clears the count and is not counted itself. Landing alone does not clear
  // it.
  if (manager->IsGrounded()) {
    pressCount_ = 0;
    return;
  }
  // Presses after the seventh still pass this test and merely activate the mark again.
  if (++pressCount_ >= kMarkPresses) {
    if (engine::Transform* mark = player->transform().Find(kMarkPath)) mark->gameObject().SetActive(true);
  }
}

void ControlsTutorial::OnGUI() {
  const float step = 0.5f * world().time().deltaTime();
  if (showMsg_) {
    if (textColor_.w <= 1) textColor_.w += step;
  } else if (textColor_.w > 0) {
    textColor_.w -= step;
  }
  engine::GuiStyle style = style_;
  style.textColor = textColor_;
  world().system<engine::Gui>().Label(textArea_, message_, style);
}

}  // namespace Ridcore
