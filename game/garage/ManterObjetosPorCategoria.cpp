/*
 * Dresses the model from the stored outfit and follows later changes by polling. Update compares a
 * fresh readStored with stored_ each frame and calls AtualizarObjetos on a difference; that takes
 * a new snapshot and passes each category to AtualizarCategoria.
 */
#include "game/garage/ManterObjetosPorCategoria.h"

#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/LocalOwnership.h"
#include "game/garage/IndexCycle.h"

namespace Ridcore {

int32_t& ManterObjetosPorCategoria::index(OutfitCategory category) {
  // The order must match the numeric values of OutfitCategory, which index this array.
  const std::array<int32_t*, 5> indices{&boneSelecionadoIndex, &camisaSelecionadaIndex, &calcaSelecionadaIndex,
                                        &tenisSelecionadoIndex, &oculosSelecionadoIndex};
  return *indices[static_cast<size_t>(category)];
}

std::array<int32_t, 5> ManterObjetosPorCategoria::readStored() {
  std::array<int32_t, 5> values{};
  // A copy simulated elsewhere gets five zeros, so it wears the first model of each list.
  if (!simulatesHere(gameObject())) return values;
  const engine::PlayerPrefs& prefs = engine::Prefs(world());
  for (OutfitCategory category : kOutfitCategories) {
    values[static_cast<size_t>(category)] = prefs.GetInt(OutfitKey(category), 0);
  }
  return values;
}

void ManterObjetosPorCategoria::Start() { AtualizarObjetos(); }

void ManterObjetosPorCategoria::Update() {
  if (readStored() != stored_) AtualizarObjetos();
}

void ManterObjetosPorCategoria::AtualizarObjetos() {
  stored_ = readStored();
  for (OutfitCategory category : kOutfitCategories) AtualizarCategoria(category, stored_[static_cast<size_t>(category)]);
}

void ManterObjetosPorCategoria::AtualizarCategoria(OutfitCategory category, int32_t stored) {
  const Models& list = models(category);
  for (const auto& model : list) {
    if (engine::GameObject* object = model.get()) object->SetActive(false);
  }
  if (list.empty()) return;
  int32_t shown = stored;
  if (!IndexCycle::inRange(shown, list.size())) {
    world().log().warning(std::string("Roupa guardada fora da lista em '") + OutfitKey(category) +
                          "': " + std::to_string(stored) + " de " + std::to_string(list.size()));
    // Only the shown index is corrected: 7 in a list of 5 shows 2, while stored_ keeps 7, so
    // Update sees no difference and the warning does not repeat each frame.
    shown = IndexCycle::wrap(shown, list.size());
  }
  index(category) = shown;
  if (engine::GameObject* object = list[static_cast<size_t>(shown)].get()) object->SetActive(true);
}

}  // namespace Ridcore
