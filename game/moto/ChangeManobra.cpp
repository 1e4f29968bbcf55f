#include "game/moto/ChangeManobra.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/moto/ManobrasController.h"

namespace Ridcore {

void ChangeManobra::SetManobra() {
  ControladorDaMoto* bike = ControladorDaMoto::Owner(world());
  if (!bike) return;
  auto* tricks = bike->GetComponent<ManobrasController>();
  if (!tricks) return;
  if (manobra != ManobrasController::kNone && !tricks->trick(manobra)) {
    world().log().warning("ChangeManobra: manobra " + std::to_string(manobra) + " não existe nesta moto.");
    return;
  }
  tricks->active.setValue(manobra);
}

}  // namespace Ridcore
