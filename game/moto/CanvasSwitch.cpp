#include "game/moto/CanvasSwitch.h"

#include "engine/core/World.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/MotoRagdoll.h"

namespace Ridcore {

void CanvasSwitch::Update() {
  MotoRagdoll* crash = mt_.get();
  if (!crash) {
    // The button follows from the next frame.
    mt_.reset(findLocallyOwned<MotoRagdoll>(world()));
    return;
  }
  if (engine::GameObject* button = respawnBtn.get()) button->SetActive(crash->dislodged.value());
}

}  // namespace Ridcore
