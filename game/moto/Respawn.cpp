/*
 * Keeps the rider's handle filled each frame, so a click acts at once without a search of its own.
 */
#include "game/moto/Respawn.h"

#include "engine/core/World.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/MotoAnimController.h"

namespace Ridcore {

void Respawn::Update() {
  if (!mac_) mac_.reset(findLocallyOwned<MotoAnimController>(world()));
}

void Respawn::RespawnPlayer() {
  if (MotoAnimController* rider = mac_.get()) rider->Respawn();
}

}  // namespace Ridcore
