/*
 * Wires each button to one call of setAll, so both directions walk the same list and differ only
 * in the flag.
 */
#include "game/garage/AtivarDesativarCoisaOficina.h"

namespace Ridcore {

void AtivarDesativarCoisaOficina::Start() {
  if (engine::Button* on = activateButton.get()) on->onClick().AddListener(*this, [this] { ActivateObjects(); });
  if (engine::Button* off = deactivateButton.get()) off->onClick().AddListener(*this, [this] { DeactivateObjects(); });
}

void AtivarDesativarCoisaOficina::ActivateObjects() { setAll(true); }
void AtivarDesativarCoisaOficina::DeactivateObjects() { setAll(false); }

void AtivarDesativarCoisaOficina::setAll(bool shown) {
  for (const auto& object : objectsToToggle) {
    // An entry whose handle gives no object is skipped.
    if (engine::GameObject* target = object.get()) target->SetActive(shown);
  }
}

}  // namespace Ridcore
