/*
 * A coroutine fills the button slot if it is empty, while Update sets the button's active flag
 * from the other object each frame and does nothing until both exist.
 */
#include "game/sceneutil/ToggleUIButton.h"

#include "engine/core/GameObject.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace Ridcore {

void ToggleUIButton::Start() {
  StartCoroutine(FindButton());
}

engine::Routine ToggleUIButton::FindButton() {
  while (!botaoUI) {
    if (engine::GameObject* found = objectTag.empty() ? nullptr : world().FindWithTag(objectTag)) {
      // The tagged object must also carry a Button; without one the slot stays empty and the
      // search goes on after the wait.
      botaoUI = found->GetComponent<engine::Button>();
    }
    if (botaoUI) break;
    world().log().warning("Tentando encontrar o botão UI com a tag: " + objectTag);
    co_await engine::WaitForSeconds(kSearchInterval);
  }
  world().log().info("Botão UI encontrado e slot preenchido com sucesso.");
}

void ToggleUIButton::Update() {
  engine::Button* button = botaoUI.get();
  engine::GameObject* other = outroObjeto.get();
  if (!button || !other) return;
  button->gameObject().SetActive(!other->activeSelf());
}

}  // namespace Ridcore
