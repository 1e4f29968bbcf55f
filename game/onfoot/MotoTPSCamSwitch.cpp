/*
 * Chooses whom the chase camera follows, anew each frame: an active walker first, then the hips of
 * a thrown rider's ragdoll, then the bike. The result is written straight into the camera's target
 * handle.
 */
#include "game/onfoot/MotoTPSCamSwitch.h"

#include "engine/core/World.h"
#include "game/common/LocalOwnership.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/MotoRagdoll.h"
#include "game/onfoot/MotoCamera.h"

namespace Ridcore {

void MotoTPSCamSwitch::Start() { findPartners(); }

void MotoTPSCamSwitch::findPartners() {
  // Searches only while a handle is empty, so repeated calls pick up partners that appear after
  // Start.
  if (!motoCamera_) motoCamera_.reset(world().FindObjectOfType<MotoCamera>());
  if (!motoStatus_) motoStatus_.reset(findLocallyOwned<MotoRagdoll>(world()));
}

engine::Transform* MotoTPSCamSwitch::bikeTarget() {
  // An assigned part takes precedence over the search for the locally owned bike.
  if (engine::GameObject* part = target.get()) return &part->transform().root();
  ControladorDaMoto* bike = findLocallyOwned<ControladorDaMoto>(world());
  return bike ? &bike->transform().root() : nullptr;
}

void MotoTPSCamSwitch::LateUpdate() {
  findPartners();
  MotoCamera* camera = motoCamera_.get();
  if (!camera) return;
  engine::GameObject* walker = externalCharacter.get();
  if (walker && walker->activeInHierarchy()) {
    camera->target.reset(&walker->transform());
    return;
  }
  // A hidden walker falls through to the rider: the camera never stays on
  // someone who is not shown.
  MotoRagdoll* crash = motoStatus_.get();
  // If the ragdoll or its hips cannot be found, the choice falls through to the bike.
  if (crash && crash->dislodged.value()) {
    if (engine::GameObject* ragdoll = crash->instantiatedRagdoll.get()) {
      if (engine::Transform* hips = ragdoll->transform().Find(Tags::kHipsBoneName)) {
        camera->target.reset(hips);
        return;
      }
    }
  }
  // With no bike either, the previous target stays.
  if (engine::Transform* bike = bikeTarget()) camera->target.reset(bike);
}

}  // namespace Ridcore
