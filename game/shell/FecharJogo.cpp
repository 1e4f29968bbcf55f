/*
 * Polls the Escape key each frame and quits through the same method that a button can call
 * directly.
 */
#include "game/shell/FecharJogo.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Ridcore {

void FecharJogo::Update() {
  if (world().system<engine::Input>().GetKeyDown(engine::KeyCode::Escape)) SairDoJogo();
}

void FecharJogo::SairDoJogo() {
  world().log().info("Saiu do jogo");
  world().application().Quit();
}

}  // namespace Ridcore
