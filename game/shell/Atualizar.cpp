/*
 * Polls the stored notice flag each frame and, on reading 1, shows the panel and then clears the
 * flag.
 */
#include "game/shell/Atualizar.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

void Atualizar::Update() {
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  if (prefs.GetInt(PrefKeys::kUpdateNotice, 0) != 1) return;
  atualizarPanel->SetActive(true);
  prefs.SetInt(PrefKeys::kUpdateNotice, 0);
}

}  // namespace Ridcore
