/*
 * Passes the button's call to the scene's carousel; without one it logs a warning and the link is
 * not opened.
 */
#include "game/garage/Link.h"

#include "engine/core/World.h"
#include "game/garage/MotosSelecionar.h"

namespace Ridcore {

void Link::UnlockMoto() {
  auto* carousel = world().FindObjectOfType<MotosSelecionar>();
  if (!carousel) {
    world().log().warning("Link: nenhum seletor de motos na cena para desbloquear.");
    return;
  }
  carousel->UnlockMoto(LinkToOpen);
}

}  // namespace Ridcore
