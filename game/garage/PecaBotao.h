#pragma once
// One part button of the workshop: the holder slot it cycles, the close-up
// camera it shows and the button that puts that camera away.

#include <cstdint>
#include <string>

#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

namespace Ridcore {

struct PecaBotao {
  // The holder slot this button cycles; part of the workshop's key.
  std::string nome;
  engine::Handle<engine::Button> botao;                 // optional
  engine::Handle<engine::Camera> cameraParaAtivar;      // the part's close-up, optional
  engine::Handle<engine::Button> botaoDesativarCamera;  // puts that camera away, optional
  // The workshop's copy of the slot's index.
  int32_t currentObjectIndex = 0;
};

}  // namespace Ridcore
