/*
 * Watches for a tagged object and reacts to the change between present and absent, which
 * estavaAtivo remembers from frame to frame. Its arrival hides the slots' objects; its departure
 * shows the one hidden last.
 */
#include "game/garage/SlotBasedDeactivator.h"

#include "engine/core/World.h"

namespace Ridcore {

void SlotBasedDeactivator::Update() {
  // An empty tag counts as absent, so nothing is searched for.
  const bool present = !tagDoObjeto.empty() && world().FindWithTag(tagDoObjeto);
  if (present && !estavaAtivo) {
    hideSlots();
    estavaAtivo = true;
  } else if (!present && estavaAtivo) {
    bringBack();
    estavaAtivo = false;
  }
}

void SlotBasedDeactivator::hideSlots() {
  for (const ObjectSlot& slot : objetosSlots) {
    engine::GameObject* object = slot.objeto.get();
    if (!object || !object->activeSelf()) continue;
    world().log().info("Desativando objeto: " + object->name());
    object->SetActive(false);
    // Each hidden object replaces the one before: if A and C are hidden in that order, bringBack
    // shows C.
    ultimoObjetoDesativado.reset(object);
  }
}

void SlotBasedDeactivator::bringBack() {
  engine::GameObject* object = ultimoObjetoDesativado.get();
  if (!object) {
    world().log().warning("Nenhum objeto foi desativado, portanto, nada para reativar.");
    return;
  }
  world().log().info("Tentando reativar o objeto: " + object->name());
  object->SetActive(true);
  if (object->activeSelf()) {
    world().log().info("Objeto reativado com sucesso: " + object->name());
  } else {
    world().log().warning("A reativação falhou: " + object->name());
  }
}

}  // namespace Ridcore
