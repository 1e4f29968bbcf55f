/*
 * Switches tricks on and off as the replicated index changes, through a single handler that the
 * start-up code also calls. The outgoing trick is put to rest before the incoming one is enabled,
 * and the handler returns early if there is an incoming one. The code after that return therefore
 * runs only when no trick is in play.
 */
#include "game/moto/ManobrasController.h"

#include "engine/anim/MultiParentConstraint.h"
#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "game/common/LocalOwnership.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/Manobra.h"
#include "game/moto/MotoProceduralIKHandler.h"

namespace Ridcore {

Manobra* ManobrasController::trick(int index) const {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || static_cast<size_t>(index) >= manobras.size()) return nullptr;
  return manobras[static_cast<size_t>(index)].get();
}

void ManobrasController::resetActiveMembers() {
  if (Manobra* current = trick(active.value())) current->ResetMember();
}

void ManobrasController::Start() {
  subscription_ = active.OnValueChanged.add([this](const int32_t& last, const int32_t& current) {
    OnChange(last, current);
  });
  for (engine::Handle<Manobra>& m : manobras) {
    if (Manobra* t = m.get()) t->setEnabled(false);
  }
  // Applies an index that was already set before the subscription. If it is still `kNone`, the
  // handler returns at once.
  OnChange(kNone, active.value());
}

void ManobrasController::OnDestroy() { active.OnValueChanged.remove(subscription_); }

void ManobrasController::OnChange(int last, int current) {
  if (last == current) return;
  Manobra* previous = trick(last);
  Manobra* next = trick(current);
  if (previous) {
    if (previous->posedProgress() > 0) previous->ResetMember();
    previous->ResetHands();
    previous->setEnabled(false);
  }
  if (next) {
    next->setEnabled(true);
    if (next->posedProgress() > 0 && next->DeactivateHandles && next->mt) next->mt->DeactivateHandles = true;
    return;
  }
  // No trick in play: the rider goes back to the procedural pose.
  if (auto* pose = GetComponentInChildren<MotoProceduralIKHandler>(true)) pose->setEnabled(true);
  if (auto* bike = GetComponent<ControladorDaMoto>()) bike->DeactivateHandles = false;
  if (!previous) return;
  if (previous->mt) previous->mt->DeactivateHandles = false;
  for (MemberConfig& member : previous->members) {
    // A trick that is switched off no longer sets these weights, so a partial one would otherwise
    // remain.
    if (auto* rig = member.objectRig.get()) rig->setWeight(1);
    if (auto* rig = member.objectRig2.get()) rig->setWeight(1);
  }
  previous->AlreadyMoved = false;
  // Progress is replicated, so only the simulating peer writes it.
  if (simulatesHere(*this)) previous->progress.setValue(0);
}

}  // namespace Ridcore
