/*
 * Writes one controls choice under two keys, so that both change together whichever button is
 * pressed.
 */
#include "game/shell/ADSMD.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

namespace {

void Store(engine::World& world, int idcontros) {
  engine::PlayerPrefs& prefs = engine::Prefs(world);
  prefs.SetInt(PrefKeys::kControlsId, idcontros);
  // The numbers run opposite ways: idcontros 0 stores 1 here, idcontros 1 stores 0.
  prefs.SetInt(PrefKeys::kJoystickMode, idcontros == 0 ? 1 : 0);
}

}  // namespace

void ADSMD::Start() { idcontros = engine::Prefs(world()).GetInt(PrefKeys::kControlsId, 0); }

void ADSMD::joyti() {
  idcontros = 0;
  Store(world(), idcontros);
}

void ADSMD::setas() {
  idcontros = 1;
  Store(world(), idcontros);
}

}  // namespace Ridcore
