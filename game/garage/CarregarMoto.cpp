/*
 * Reads the stored bike index at start, fitted to the list, and hands it to SelectCharacter, which
 * leaves at most one model active.
 */
#include "game/garage/CarregarMoto.h"

#include <string>

#include "engine/core/World.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "game/garage/StoredBikeIndex.h"

namespace Ridcore {

void CarregarMoto::Start() {
  selectedBikeIndex = StoredBikeIndex(world(), PrefKeys::kBikeId, bike.size());
  SelectCharacter(selectedBikeIndex);
}

void CarregarMoto::SelectCharacter(int index) {
  // Hiding comes before the range check, so an index outside the list leaves no model shown and
  // selectedBikeIndex unchanged.
  for (const auto& model : bike) model->SetActive(false);
  if (index < 0 || static_cast<size_t>(index) >= bike.size()) {
    world().log().warning("CarregarMoto: moto " + std::to_string(index) + " fora da lista.");
    return;
  }
  selectedBikeIndex = index;
  bike[static_cast<size_t>(index)]->SetActive(true);
}

void CarregarMoto::MENU() { world().scenes().LoadScene(SceneIds::kMenu); }

}  // namespace Ridcore
