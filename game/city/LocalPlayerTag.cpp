/*
 * Moves the player tag to the locally owned bike, touching a tag only when it has to change; while
 * `local` is null it matches no bike, so each tagged bike found loses the tag.
 */
#include "game/city/LocalPlayerTag.h"

#include "engine/core/World.h"
#include "game/common/LocalOwnership.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

void LocalPlayerTag::Update() {
  ControladorDaMoto* local = findLocallyOwned<ControladorDaMoto>(world());
  for (ControladorDaMoto* bike : world().FindObjectsOfType<ControladorDaMoto>()) {
    engine::GameObject& object = bike->gameObject();
    if (bike == local) {
      if (!object.CompareTag(Tags::kPlayer)) object.setTag(Tags::kPlayer);
    } else if (object.CompareTag(Tags::kPlayer)) {
      object.setTag("");
    }
  }
}

}  // namespace Ridcore
