#pragma once
// One part slot of a part-slot holder: a named list of alternative models,
// one of them shown.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Ridcore {

struct Peca {
  // The slot's name: the workshop's buttons address the slot by it, and it is
  // part of the slot's preference key.
  std::string nome;
  // The alternative models, in cycling order.
  std::vector<engine::Handle<engine::GameObject>> objetos;
  // The shown model.
  int32_t activeObjectIndex = 0;
};

}  // namespace Ridcore
