/*
 * Wires the respawn button in two halves: a press runs Respawn on the button itself, while a
 * CanvasSwitch on the canvas holds the button so it can show it.
 */
#include "content/rider/RespawnButton.h"

#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/moto/CanvasSwitch.h"
#include "game/moto/Respawn.h"

namespace Ridcore::RespawnButton {

void Build(engine::World& world, engine::Transform& canvas) {
  engine::Button& button =
      FrontDoorUi::MakeButton(world, kButton, canvas, {{0.5f, 1}, {0, -110}, {420, 120}}, "Levantar");
  auto& respawn = button.gameObject().AddComponent<Respawn>();
  button.onClick().AddListener(respawn, [&respawn] { respawn.RespawnPlayer(); });
  // Hidden until the switch finds a rider who is down.
  button.gameObject().SetActive(false);
  // Placed on the button, the switch would go inactive along with it.
  canvas.gameObject().AddComponent<CanvasSwitch>().respawnBtn.reset(&button.gameObject());
}

}  // namespace Ridcore::RespawnButton
