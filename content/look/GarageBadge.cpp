/*
 * Polls the carousel and the stored choice, rewriting the label only when the index or count has
 * moved and switching the badge only when its state differs.
 */
#include "content/look/GarageBadge.h"

#include <string>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/ui/Text.h"
#include "game/common/PrefKeys.h"
#include "game/garage/MotosSelecionar.h"

namespace Ridcore {

void GarageBadge::Update() {
  MotosSelecionar* bikes = carousel.get();
  if (!bikes) return;
  const int shown = bikes->SelectedIndexBike;
  const int count = static_cast<int>(bikes->bikes.size());
  // The remembered count starts at -1, which no list size equals, so the first pass with a label
  // writes it.
  if (engine::Text* text = label.get(); text && (shown != shown_ || count != count_)) {
    text->setText("Moto " + std::to_string(shown + 1) + " de " + std::to_string(count));
    shown_ = shown;
    count_ = count;
  }
  if (engine::GameObject* mark = badge.get()) {
    const bool chosen = engine::Prefs(world()).GetInt(PrefKeys::kBikeId, 0) == shown;
    if (mark->activeSelf() != chosen) mark->SetActive(chosen);
  }
}

}  // namespace Ridcore
