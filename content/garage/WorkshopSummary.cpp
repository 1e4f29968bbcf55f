/*
 * Reaches the held bike through the booth and its Rigidbody, then writes one label per part slot
 * in each Update; with no bike held the labels keep their last text.
 */
#include "content/garage/WorkshopSummary.h"

#include "content/garage/PartVariants.h"
#include "engine/core/World.h"
#include "game/garage/AcionarBotao.h"
#include "game/garage/ActivateFirstObjectOnly.h"
#include "game/garage/IndexCycle.h"

namespace Ridcore {

void WorkshopSummary::Update() {
  const AcionarBotao* holderBooth = booth.get();
  const engine::Rigidbody* body = holderBooth ? holderBooth->motoRigidbody.get() : nullptr;
  const auto* holder = body ? body->gameObject().GetComponent<ActivateFirstObjectOnly>() : nullptr;
  if (!holder) return;
  for (size_t i = 0; i < lines.size() && i < holder->pecas.size(); ++i) {
    engine::Text* line = lines[i].get();
    const Peca& slot = holder->pecas[i];
    // A slot whose index lies outside its list is skipped and its label keeps the old text, while
    // an empty handle inside the list shows as "?".
    if (!line || !IndexCycle::inRange(slot.activeObjectIndex, slot.objetos.size())) continue;
    const engine::GameObject* shown = slot.objetos[static_cast<size_t>(slot.activeObjectIndex)].get();
    line->setText(slot.nome + ": " + (shown ? PartVariants::DisplayName(shown->name()) : "?"));
  }
}

}  // namespace Ridcore
